#pragma once
// What the game puts in: pictures, sound clips and the house ads' copy, by
// name. Each subsystem adds its own when it registers its components (before
// anything looks them up: a picture or clip once used is kept); scenes and
// components then name them like shipped files.
#include <functional>
#include <string>

#include "platform/Canvas.h"
#include "platform/Sound.h"

namespace hv::Content {

// A picture drawn in code, width x height pixels. draw runs the first time
// something needs the pixels (a renderer), never before.
void addPicture(const std::string& name, int width, int height, std::function<void(Canvas&)> draw);
// A picture shipped as a PNG file, relative to the assets folder.
void addPictureFile(const std::string& name, const std::string& file);

// A sound clip by name.
void addSound(const std::string& name, SoundRecipe recipe);
// The recipe a name without one of its own plays (given the name in lower
// case); an empty answer is silence.
void setSoundFallback(std::function<std::string(const std::string& lowerName)> pick);

// A house ad: the advertised game, its line and its store page
// ("Pinewhirl", "penalty shoot-out with Santa", "https://..."). The ad layer
// shows them in turn, in this order; a tap on the banner or on the card's
// call to action opens the store page. Adding a game again replaces its ad.
void addHouseAd(const std::string& game, const std::string& line, const std::string& storeLink);

}  // namespace hv::Content
