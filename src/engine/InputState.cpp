#include "engine/InputState.h"

#include <algorithm>

namespace hv {

void InputState::touch(int finger, TouchPhase phase, Vec2 pos) { pendingTouch_[finger].push_back({phase, pos}); }
void InputState::mouseButton(int button, bool down, Vec2 pos) { pendingMouse_.push_back({button, down, pos}); }
void InputState::mouseMove(Vec2 pos) { pendingMouse_.push_back({-1, false, pos}); }
void InputState::key(Key k, bool down) { pendingKeys_.push_back({k, down}); }

// Looks at the state as of the last beginFrame, so a touch still in the queue does not count.
bool InputState::fingerDown(int finger) const {
    for (auto& f : fingers_)
        if (f.id == finger && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled) return true;
    return false;
}

bool InputState::pendingEvents() const {
    for (auto& [id, q] : pendingTouch_)
        if (!q.empty()) return true;
    return !pendingMouse_.empty() || !pendingKeys_.empty();
}

void InputState::beginFrame() {
    // Fingers lifted last frame are gone; the rest hold still unless told otherwise.
    std::erase_if(fingers_, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    for (auto& f : fingers_) {
        f.phase = TouchPhase::Stationary;
        f.delta = Vec2(0);
    }
    for (auto& [key, q] : pendingTouch_) {
        const int id = key;  // a plain copy: lambdas may not capture structured bindings everywhere
        if (q.empty()) continue;
        TouchEvent e = q.front();
        q.pop_front();
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
        if (e.phase == TouchPhase::Began || it == fingers_.end()) {
            if (it != fingers_.end()) fingers_.erase(it);
            fingers_.push_back({id, e.pos, Vec2(0), e.phase == TouchPhase::Began ? TouchPhase::Began : e.phase});
            continue;
        }
        it->delta = e.pos - it->pos;
        it->pos = e.pos;
        it->phase = e.phase;
    }
    touches_.clear();
    for (auto& f : fingers_) touches_.push_back({f.id, f.pos, f.delta, f.phase});

    for (int b = 0; b < 3; ++b) rawDown_[b] = rawUp_[b] = false;
    // One button change per frame; the moves before it are applied at once,
    // those after it wait: a slow frame that finds a click and the move to
    // the next one queued must see the release where it happened.
    bool changed[3] = {false, false, false};
    bool anyChanged = false;
    while (!pendingMouse_.empty()) {
        auto e = pendingMouse_.front();
        if (e.button < 0 && anyChanged) break;
        if (e.button >= 0 && e.button < 3) {
            if (changed[e.button]) break;
            changed[e.button] = anyChanged = true;
            if (e.down && !rawHeld_[e.button]) rawDown_[e.button] = true;
            if (!e.down && rawHeld_[e.button]) rawUp_[e.button] = true;
            rawHeld_[e.button] = e.down;
        }
        rawPos_ = e.pos;
        pendingMouse_.pop_front();
    }

    // A stale key's release is the end of it: reported to no scene.
    for (auto& [k, n] : up_) stale_.erase(k);
    down_.clear();
    up_.clear();
    std::map<Key, bool> seen;
    while (!pendingKeys_.empty()) {
        auto [k, d] = pendingKeys_.front();
        if (seen.count(k)) break;
        seen[k] = true;
        pendingKeys_.pop_front();
        bool was = held_.count(k) > 0;
        if (d && !was) {
            down_[k] = 1;
            held_[k] = 1;
        } else if (!d && was) {
            up_[k] = 1;
            held_.erase(k);
        }
    }
}

void InputState::sceneStarted() {
    for (auto& [k, n] : held_) stale_[k] = 1;
}

// The mouse follows the first finger, as on a phone.
bool InputState::mouseHeld(int b) const {
    if (b < 0 || b > 2) return false;
    if (b == 0 && !touches_.empty() && touches_[0].phase != TouchPhase::Ended && touches_[0].phase != TouchPhase::Canceled) return true;
    return rawHeld_[b];
}
bool InputState::mouseDown(int b) const {
    if (b < 0 || b > 2) return false;
    if (b == 0 && !touches_.empty() && touches_[0].phase == TouchPhase::Began) return true;
    return rawDown_[b];
}
bool InputState::mouseUp(int b) const {
    if (b < 0 || b > 2) return false;
    if (b == 0 && !touches_.empty() && (touches_[0].phase == TouchPhase::Ended || touches_[0].phase == TouchPhase::Canceled)) return true;
    return rawUp_[b];
}
Vec2 InputState::mousePosition() const {
    // A lifted finger stays listed for the frame in which it ends, so a release is read where it
    // happened.
    if (!touches_.empty()) return touches_[0].position;
    return rawPos_;
}

}  // namespace hv
