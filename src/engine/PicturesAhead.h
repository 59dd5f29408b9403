#pragma once
// Code-drawn pictures rasterised ahead, on a worker: the window starts it
// for its first scene while it opens, so that scene's first frame finds the
// pixels ready instead of drawing them on the main thread; once the first
// frame is up, the same worker draws the other scenes' pictures, so that a
// switch into a scene does not draw them either.
#include <string>

namespace hv::Pictures {

// Draws every code-drawn picture the first scene of the scene list names
// (assetsDir empty: the source tree's assets). Returns at once.
void drawAheadForFirstScene(const std::string& assetsDir);
// Lets the worker go on to the pictures of the other scenes. Returns at once.
void drawAheadForOtherScenes();
// Stops the worker in the middle of the picture it is drawing and waits for it (the
// window, before it closes: the worker must not outlive what it reads).
void stopDrawingAhead();

}  // namespace hv::Pictures
