#include "common/input/SwipeManager.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PointerOverlay.h"

namespace hv {

namespace {

float densityPerCm() {
    float dpi = Screen::dpi();
    if (dpi == 0) dpi = SwipeManager::defaultDPI;
    return dpi / SwipeManager::dpcmFactor;
}

}  // namespace

void SwipeManager::awake() {
    S().instance = this;
    S().dpcm = densityPerCm();
}

void SwipeManager::update() {
    if (S().autoDetectSwipes) DetectSwipe();
}

bool SwipeManager::IsSwipingDirection(Swipe swipeDir) {
    DetectSwipe();
    return S().swipeDirection == swipeDir;
}

void SwipeManager::DetectSwipe() {
    auto& s = S();
    bool released = GetTouchInput();
    if (!released) released = GetMouseInput();
    if (!released) {
        // No release this tick: an arrow key may stand in for a sideways swipe.
        s.swipeDirection = arrowKeySwipe();
        if (s.swipeDirection != Swipe::None) raise(s.swipeDirection);
        return;
    }
    Vec2 currentSwipe = s.secondPressPos - s.firstPressPos;
    // Before any detector was made (a query from a scene without one), measure
    // with this screen's density and the default settings.
    if (s.dpcm <= 0) s.dpcm = densityPerCm();
    float minLength = s.instance ? s.instance->minSwipeLength : 0.5f;
    float lengthCm = std::sqrt(currentSwipe.x * currentSwipe.x + currentSwipe.y * currentSwipe.y) / s.dpcm;
    if (lengthCm < minLength) {
#ifndef NDEBUG
        Log::debug("[SwipeManager] Swipe was not long enough.");
#endif
        s.swipeDirection = Swipe::None;
        return;
    }
    s.swipeDirection = GetSwipeDirByTouch(currentSwipe);
    raise(s.swipeDirection);
}

void SwipeManager::raise(Swipe dir) {
    // A copy: a handler may unsubscribe itself while being told.
    auto handlers = S().OnSwipeDetected;
    for (auto& [id, h] : handlers)
        if (h) h(dir);
}

bool SwipeManager::GetTouchInput() {
    if (Input::touchCount() == 0) return false;
    Touch t = Input::getTouch(0);
    if (t.phase == TouchPhase::Began) S().firstPressPos = t.position;
    if (t.phase == TouchPhase::Ended) {
        S().secondPressPos = t.position;
        return true;
    }
    return false;  // a cancelled touch is no release
}

bool SwipeManager::GetMouseInput() {
    // While a finger is down the mouse only mirrors it, and the finger has
    // been read already: a cancelled touch must not come back as a release.
    if (Input::touchCount() > 0) return false;
    if (Input::getMouseButtonDown(0)) {
        S().firstPressPos = Input::mousePosition();
        return false;
    }
    if (Input::getMouseButtonUp(0)) {
        S().secondPressPos = Input::mousePosition();
        return true;
    }
    return false;
}

Swipe SwipeManager::arrowKeySwipe() {
    // The arrow keys stand in for a finger: behind a modal panel they do nothing either.
    if (PointerOverlays::pointerTaken()) return Swipe::None;
    if (Input::getKeyDown(Key::Left)) return Swipe::Left;
    if (Input::getKeyDown(Key::Right)) return Swipe::Right;
    return Swipe::None;
}

Swipe SwipeManager::GetSwipeDirByTouch(Vec2 currentSwipe) {
    float len = std::sqrt(currentSwipe.x * currentSwipe.x + currentSwipe.y * currentSwipe.y);
    Vec2 dir = len > 0.00001f ? currentSwipe / len : Vec2(0);
    for (auto& [swipe, v] : S().cardinalDirections)
        if (IsDirection(dir, v)) return swipe;
    return Swipe::None;
}

bool SwipeManager::IsDirection(Vec2 direction, Vec2 cardinalDirection) {
    auto& inst = S().instance;
    float threshold = inst && inst->useEightDirections ? eightDirAngle : fourDirAngle;
    return direction.x * cardinalDirection.x + direction.y * cardinalDirection.y > threshold;
}

int SwipeManager::subscribeOnSwipeDetected(OnSwipeDetectedHandler h) {
    auto& s = S();
    int id = s.nextHandlerId++;
    s.OnSwipeDetected.emplace_back(id, std::move(h));
    s.autoDetectSwipes = true;
    return id;
}

void SwipeManager::unsubscribeOnSwipeDetected(int id) {
    std::erase_if(S().OnSwipeDetected, [id](const auto& e) { return e.first == id; });
}

void SwipeManager::describe(ClassBuilder<SwipeManager>& c) {
    c.field("minSwipeLength", &SwipeManager::minSwipeLength)
        .field("useEightDirections", &SwipeManager::useEightDirections)
        .classField("dpcm", &Statics::dpcm)
        .classField("autoDetectSwipes", &Statics::autoDetectSwipes)
        .classValue("swipeDirection", [] { return static_cast<int32_t>(S().swipeDirection); })
        .classField("firstPressPos", &Statics::firstPressPos)
        .classField("secondPressPos", &Statics::secondPressPos);
}

}  // namespace hv
