#pragma once
// Code-drawn pictures kept on disk, so a start that finds them draws none
// (the home screen's took about 17 ms of a worker's time, beside the window
// opening on the same cores).
//
// Only a picture drawn by a plain function is kept: what it draws follows
// from the program alone. Its key is the build id of the program file the
// function is in, the function's place in it, the picture's name and size;
// a new build of the game makes new keys. A file for another key, or damaged
// in any way, is refused and the picture drawn again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace hv::picturecache {

using DrawFunction = void (*)(Canvas&);

// $XDG_CACHE_HOME/hollyvane/pictures (~/.cache/... without it); empty when
// there is none to use, and in the browser.
std::string defaultDir();

// What a picture drawn by `draw` is kept under; empty when it cannot be
// told (a program file without a build id).
std::string keyFor(DrawFunction draw, const std::string& name, int width, int height);

// The file a picture is kept in, in `dir`.
std::string fileFor(const std::string& dir, const std::string& name);

// Its pixels (width x height RGBA), when the file holds them for this key.
std::optional<std::vector<uint8_t>> load(const std::string& dir, const std::string& key, const std::string& name, int width,
                                         int height);

// Writes them whole under a temporary name, then renames that into place.
bool save(const std::string& dir, const std::string& key, const std::string& name, int width, int height,
          const std::vector<uint8_t>& rgba);

}  // namespace hv::picturecache
