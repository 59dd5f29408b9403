#include "app/PlayerPrefsManager.h"

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace hv {

namespace {
void loadFlag(const char* key, bool& flag) {
    // Only an exact 1 raises a flag; loading never clears one.
    if (Store::getInt(key, 0) == 1) flag = true;
}
}  // namespace

// Read when the scene is built, before any component's scene start: each
// workshop game sets its own count to 0 at its start, whichever order the
// scene lists the two components in.
void PlayerPrefsManager::awake() {
    loadPlayerPrefs();
    auto& s = S();
    Log::info("PlayerPrefsManager loaded: packed " + std::to_string(s.packedGiftsCount) + ", wrapped " +
              std::to_string(s.wrappedGiftsCount) + ", sacks " + std::to_string(s.sackCount) + ", sledges " +
              std::to_string(s.sledgeCount));
}

namespace {
// Set once when the components are registered and only read afterwards.
std::vector<PlayerPrefsManager::ChainLink>& chainTable() {
    static std::vector<PlayerPrefsManager::ChainLink> links;
    return links;
}
}  // namespace

void PlayerPrefsManager::setChain(std::vector<ChainLink> links) { chainTable() = std::move(links); }
const std::vector<PlayerPrefsManager::ChainLink>& PlayerPrefsManager::chain() { return chainTable(); }

// Counts first, then flags: the store's rows keep the order they always had.
void PlayerPrefsManager::loadPlayerPrefs() {
    for (auto& l : chain())
        if (l.countKey) l.count() = Store::getInt(l.countKey, 0);
    for (auto& l : chain())
        if (l.unlockKey) loadFlag(l.unlockKey, *l.unlocked());
}

void PlayerPrefsManager::savePlayerPrefs() {
    for (auto& l : chain())
        if (l.countKey) Store::setInt(l.countKey, l.count());
    for (auto& l : chain())
        if (l.unlockKey) Store::setInt(l.unlockKey, *l.unlocked() ? 1 : 0);
}

void PlayerPrefsManager::endCycle() {
    Store::setInt("time", Store::getInt("time", 1) + 1);
    for (auto& l : chain()) {
        if (l.countKey) l.count() = 0;
        if (l.unlockKey) *l.unlocked() = false;
    }
    savePlayerPrefs();
}

std::string PlayerPrefsManager::currentChainGame() {
    for (auto& l : chain())
        if (l.unlocked && !*l.unlocked()) return l.scene;
    return chain().empty() ? std::string() : chain().back().scene;
}

void PlayerPrefsManager::recordAdMoment() {
    auto& s = S();
    float now = Time::time();
    // A moment inside the interval leaves the last time alone. With 90 and a last time of 0, a
    // call at 60 changes nothing and one at 100 stores 100; the next to count must come after 190.
    if (now - s.lastAdTime > s.intervalBWads) s.lastAdTime = now;
}

void PlayerPrefsManager::describe(ClassBuilder<PlayerPrefsManager>& c) {
    c.op("loadPlayerPrefs", &PlayerPrefsManager::loadPlayerPrefs)
        .op("savePlayerPrefs", &PlayerPrefsManager::savePlayerPrefs)
        .classField("packedGiftsCount", &Statics::packedGiftsCount)
        .classField("wrappedGiftsCount", &Statics::wrappedGiftsCount)
        .classField("sackCount", &Statics::sackCount)
        .classField("sledgeCount", &Statics::sledgeCount)
        .classField("wrappingGiftsSceneIsUnlocked", &Statics::wrappingGiftsSceneIsUnlocked)
        .classField("santaSantaSackSceneIsUnlocked", &Statics::santaSantaSackSceneIsUnlocked)
        .classField("craneSceneIsUnlocked", &Statics::craneSceneIsUnlocked)
        .classField("reindeerSceneIsUnlocked", &Statics::reindeerSceneIsUnlocked)
        .classField("lastAdTime", &Statics::lastAdTime)
        .classField("intervalBWads", &Statics::intervalBWads)
        .classValue("currentChainGame", [] { return currentChainGame(); });
}

}  // namespace hv
