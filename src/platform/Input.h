#pragma once
// Touches, mouse and keys as the game sees them in the current frame.
// Screen space: pixels, origin bottom-left, y up.
#include <string>

#include "platform/Math.h"

namespace hv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Left, Right, Up, Down, S, Space };

namespace Input {
int touchCount();
Touch getTouch(int index);
bool getMouseButton(int button);
bool getMouseButtonDown(int button);
bool getMouseButtonUp(int button);
Vec2 mousePosition();
bool getKey(Key k);
bool getKeyDown(Key k);
bool getKeyUp(Key k);
bool keyFromName(const std::string& name, Key& out);
}  // namespace Input

enum class Orientation { Portrait, LandscapeLeft, LandscapeRight, PortraitUpsideDown };

namespace Screen {
int width();
int height();
float dpi();  // 0 when the device reports none
Orientation orientation();
void setOrientation(Orientation o);
void setNeverSleep(bool never);
bool neverSleep();
}  // namespace Screen

}  // namespace hv
