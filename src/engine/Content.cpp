/*
 * Holds the pictures, sounds and house ads a game registers by name, and hands them to the engine.
 * Content writes and ContentLibrary reads one shared Library, with each access made under its
 * mutex. Lookups return copies, so callers can use the results after the lock is gone.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "engine/ContentLibrary.h"

namespace hv {

namespace {
// The mutex guards every other field. The ordered maps are what make the name lists come out
// sorted.
struct Library {
    std::mutex mutex;
    std::map<std::string, ContentLibrary::PictureSource> pictures;
    std::map<std::string, SoundRecipe> sounds;
    std::function<std::string(const std::string&)> fallback;
    std::vector<ContentLibrary::HouseAd> houseAds;
};
// Built on first use, so content can be added even while other static objects are being
// initialised.
Library& lib() {
    static Library l;
    return l;
}
}  // namespace

void Content::addPicture(const std::string& name, int width, int height, std::function<void(Canvas&)> draw) {
    std::lock_guard<std::mutex> lock(lib().mutex);
    // Adding a name again replaces the whole entry, including one that came from a file.
    lib().pictures[name] = {width, height, std::move(draw), ""};
}

void Content::addPictureFile(const std::string& name, const std::string& file) {
    std::lock_guard<std::mutex> lock(lib().mutex);
    // The null draw function marks a file picture and keeps it out of drawnPictureNames.
    lib().pictures[name] = {0, 0, nullptr, file};
}

void Content::addSound(const std::string& name, SoundRecipe recipe) {
    std::lock_guard<std::mutex> lock(lib().mutex);
    lib().sounds[name] = std::move(recipe);
}

void Content::setSoundFallback(std::function<std::string(const std::string&)> pick) {
    std::lock_guard<std::mutex> lock(lib().mutex);
    lib().fallback = std::move(pick);
}

void Content::addHouseAd(const std::string& game, const std::string& line, const std::string& storeLink) {
    std::lock_guard<std::mutex> lock(lib().mutex);
    auto& ads = lib().houseAds;
    auto same = std::find_if(ads.begin(), ads.end(), [&](const ContentLibrary::HouseAd& a) { return a.game == game; });
    if (same != ads.end())
        *same = {game, line, storeLink};  // added again: replaced in its place
    else
        ads.push_back({game, line, storeLink});
}

std::optional<ContentLibrary::PictureSource> ContentLibrary::picture(const std::string& name) {
    std::lock_guard<std::mutex> lock(lib().mutex);
    auto it = lib().pictures.find(name);
    if (it == lib().pictures.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> ContentLibrary::drawnPictureNames() {
    std::lock_guard<std::mutex> lock(lib().mutex);
    std::vector<std::string> out;
    for (auto& [name, src] : lib().pictures)
        if (src.draw) out.push_back(name);
    return out;
}

std::optional<SoundRecipe> ContentLibrary::sound(const std::string& name) {
    std::lock_guard<std::mutex> lock(lib().mutex);
    auto it = lib().sounds.find(name);
    if (it == lib().sounds.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> ContentLibrary::soundNames() {
    std::lock_guard<std::mutex> lock(lib().mutex);
    std::vector<std::string> v;
    for (auto& [n, r] : lib().sounds) v.push_back(n);
    return v;
}

// Tries the exact name, then lower case, then the fallback. With only "click" added, "Click" plays
// "click" and the fallback isn't asked.
std::string ContentLibrary::soundFor(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::function<std::string(const std::string&)> fallback;
    {
        // This scope must end before the fallback runs: the mutex isn't recursive, so a fallback
        // that called addSound would lock it twice.
        std::lock_guard<std::mutex> lock(lib().mutex);
        if (lib().sounds.count(name)) return name;
        if (lib().sounds.count(lower)) return lower;
        fallback = lib().fallback;
    }
    std::string pick = fallback ? fallback(lower) : "";  // outside the lock: the game's code
    std::lock_guard<std::mutex> lock(lib().mutex);
    // The fallback may name a sound that was never added, so its pick is checked too.
    return lib().sounds.count(pick) ? pick : "";
}

std::vector<ContentLibrary::HouseAd> ContentLibrary::houseAds() {
    std::lock_guard<std::mutex> lock(lib().mutex);
    return lib().houseAds;
}

}  // namespace hv
