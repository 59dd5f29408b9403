#pragma once
// The assets folder a game given none uses. No path is compiled in: the
// program sets it once at start (the game: the folder it found; the test,
// bench and fuzz programs: the source tree's), before any game starts.
#include <string>

namespace hv {
const std::string& defaultAssetsDir();
void setDefaultAssetsDir(std::string dir);
}  // namespace hv
