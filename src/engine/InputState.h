#pragma once
// Raw input fed by a backend or a script, turned into the per-frame view the
// game reads through platform/Input.h.
#include <deque>
#include <map>
#include <vector>

#include "platform/Input.h"

namespace hv {

class InputState {
public:
    // Feeding (takes effect at the next frame, one event per finger, button
    // and key per frame, in order).
    void touch(int finger, TouchPhase phase, Vec2 pos);
    void mouseButton(int button, bool down, Vec2 pos);
    void mouseMove(Vec2 pos);
    void key(Key k, bool down);
    bool fingerDown(int finger) const;
    bool pendingEvents() const;

    // Frame side.
    void beginFrame();
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch touchAt(int i) const { return touches_.at(static_cast<size_t>(i)); }
    bool mouseHeld(int b) const;
    bool mouseDown(int b) const;
    bool mouseUp(int b) const;
    Vec2 mousePosition() const;
    bool keyHeld(Key k) const { return held_.count(k) > 0 && !stale_.count(k); }
    bool keyDown(Key k) const { return down_.count(k) > 0 && !stale_.count(k); }
    bool keyUp(Key k) const { return up_.count(k) > 0 && !stale_.count(k); }
    // A new scene has started: the keys held now belong to the scene before
    // it (the back key that left it), so this one sees them only once they
    // have been released and pressed again.
    void sceneStarted();

private:
    struct Finger {
        int id;
        Vec2 pos;
        Vec2 delta;
        TouchPhase phase;
    };
    struct TouchEvent {
        TouchPhase phase;
        Vec2 pos;
    };
    std::map<int, std::deque<TouchEvent>> pendingTouch_;
    std::vector<Finger> fingers_;  // in the order they came down
    std::vector<Touch> touches_;
    struct MouseEvent {
        int button;
        bool down;
        Vec2 pos;
    };
    std::deque<MouseEvent> pendingMouse_;
    std::deque<std::pair<Key, bool>> pendingKeys_;
    bool rawHeld_[3] = {false, false, false};
    bool rawDown_[3] = {false, false, false};
    bool rawUp_[3] = {false, false, false};
    Vec2 rawPos_{0};
    std::map<Key, int> held_, down_, up_;
    std::map<Key, int> stale_;  // held since before the scene started
};

}  // namespace hv
