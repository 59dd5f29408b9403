#pragma once
// Code-drawn pictures rasterised ahead, on a worker: the window starts it
// for its first scene while it opens, so that scene's first frame finds the
// pixels ready instead of drawing them on the main thread.
#include <string>

namespace hv::Pictures {

// Draws every code-drawn picture the first scene of the scene list names
// (assetsDir empty: the source tree's assets). Returns at once.
void drawAheadForFirstScene(const std::string& assetsDir);

}  // namespace hv::Pictures
