/*
 * Turns the object slowly by default and faster after a horizontal swipe. Touches set one of two
 * flags, the flags pick the angle, and an update with no touch clears them, so a recognised swipe
 * outlasts the movement that caused it. The flags are shared by all instances, while the start
 * point and time belong to each one.
 */
#include "seasonal/RotationNewTreeScript.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace hv {

void RotationNewTreeScript::start() {
    auto& s = statics<Statics>();
    s.swipedRight = false;
    s.swipedLeft = false;
}

void RotationNewTreeScript::update() {
    auto& s = statics<Statics>();
    float width = static_cast<float>(Screen::width());
    if (Input::touchCount() > 0) {
        Touch t = Input::getTouch(0);
        if (t.phase == TouchPhase::Began) {
            // Both axes are divided by the width, so distances keep their proportions and compare
            // with MIN_SWIPE_DISTANCE as a fraction of the width: 270 pixels of 1080 is 0.25.
            startPos = Vec2(t.position.x / width, t.position.y / width);
            startTime = Time::time();
        } else if (t.phase == TouchPhase::Moved) {
            // Too late or too short: not a swipe, and the tree holds still this frame.
            if (Time::time() - startTime > MAX_SWIPE_TIME) return;
            Vec2 d(t.position.x / width - startPos.x, t.position.y / width - startPos.y);
            if (std::sqrt(d.x * d.x + d.y * d.y) < MIN_SWIPE_DISTANCE) return;
            if (std::fabs(d.x) > std::fabs(d.y)) {
                if (d.x > 0)
                    s.swipedRight = true;
                else
                    s.swipedLeft = true;
            }
        }
    } else {
        s.swipedRight = false;
        s.swipedLeft = false;
    }
    // Comes after the clearing above, or the press would be lost. Without a touch the flag lasts
    // one update, a single 5 degree step.
    if (debugWithArrowKeys) {
        if (Input::getKeyDown(Key::Right)) s.swipedRight = true;
        if (Input::getKeyDown(Key::Left)) s.swipedLeft = true;
    }
    // Right wins when both flags are set, as after a swipe reversed without lifting. The angle is
    // per update, not per second.
    float degrees = s.swipedRight ? -5.0f : (s.swipedLeft ? 5.0f : 0.1f);
    transform().rotate(Vec3(0, degrees, 0), Space::Self);
}

void RotationNewTreeScript::goBack() { SceneManager::loadScene("main"); }

void RotationNewTreeScript::describe(ClassBuilder<RotationNewTreeScript>& c) {
    c.field("debugWithArrowKeys", &RotationNewTreeScript::debugWithArrowKeys)
        .state("startPos", &RotationNewTreeScript::startPos)
        .state("startTime", &RotationNewTreeScript::startTime)
        .classField("swipedRight", &Statics::swipedRight)
        .classField("swipedLeft", &Statics::swipedLeft)
        .classValue("MAX_SWIPE_TIME", [] { return MAX_SWIPE_TIME; })
        .classValue("MIN_SWIPE_DISTANCE", [] { return MIN_SWIPE_DISTANCE; })
        .op("goBack", &RotationNewTreeScript::goBack);
}

}  // namespace hv
