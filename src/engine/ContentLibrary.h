#pragma once
// The engine's side of Content.h: what the game has added, by name.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Content.h"

namespace hv::ContentLibrary {

struct PictureSource {
    int width = 0, height = 0;
    std::function<void(Canvas&)> draw;  // empty for a file
    std::string file;                   // relative to the assets folder
};
std::optional<PictureSource> picture(const std::string& name);
// Names of the pictures drawn in code, sorted.
std::vector<std::string> drawnPictureNames();

std::optional<SoundRecipe> sound(const std::string& name);
std::vector<std::string> soundNames();  // sorted
// The recipe name a clip name plays: its own, its lower-case form's, or the
// game's fallback ("" when there is none).
std::string soundFor(const std::string& name);

struct HouseAd {
    std::string game, line, storeLink;
    std::string text() const { return game + ": " + line; }  // "Game: line"
};
// In the order they were added.
std::vector<HouseAd> houseAds();

}  // namespace hv::ContentLibrary
