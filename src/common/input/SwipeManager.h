#pragma once
// Turns one press and release of a finger (or of the left mouse button) into
// one of eight swipe directions, or into none. Games poll the class-wide
// queries once per frame tick; each is true only in the tick the swipe ends.
// In the window the left and right arrow keys count as left and right swipes.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

namespace hv {

enum class Swipe : int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4, UpLeft = 5, UpRight = 6, DownLeft = 7, DownRight = 8 };

// The diagonals are left unnormalised (length sqrt 2) on purpose: with them
// the eight-direction threshold splits the circle into the sectors we want.
struct CardinalDirection {
    static inline const Vec2 Up{0, 1};
    static inline const Vec2 Down{0, -1};
    static inline const Vec2 Right{1, 0};
    static inline const Vec2 Left{-1, 0};
    static inline const Vec2 UpRight{1, 1};
    static inline const Vec2 UpLeft{-1, 1};
    static inline const Vec2 DownRight{1, -1};
    static inline const Vec2 DownLeft{-1, -1};
};

using OnSwipeDetectedHandler = std::function<void(Swipe swipeDirection)>;

class SwipeManager : public Component {
public:
    static constexpr float eightDirAngle = 0.906f;
    static constexpr float fourDirAngle = 0.5f;
    static constexpr float defaultDPI = 72;
    static constexpr float dpcmFactor = 2.54f;

    struct Statics {
        // Walked in this order; the first match wins a tie.
        std::vector<std::pair<Swipe, Vec2>> cardinalDirections{{Swipe::Up, CardinalDirection::Up},
                                                               {Swipe::Down, CardinalDirection::Down},
                                                               {Swipe::Right, CardinalDirection::Right},
                                                               {Swipe::Left, CardinalDirection::Left},
                                                               {Swipe::UpRight, CardinalDirection::UpRight},
                                                               {Swipe::UpLeft, CardinalDirection::UpLeft},
                                                               {Swipe::DownRight, CardinalDirection::DownRight},
                                                               {Swipe::DownLeft, CardinalDirection::DownLeft}};
        std::vector<std::pair<int, OnSwipeDetectedHandler>> OnSwipeDetected;
        int nextHandlerId = 1;
        float dpcm = 0;
        bool autoDetectSwipes = false;
        Swipe swipeDirection = Swipe::None;
        Vec2 firstPressPos{0};
        Vec2 secondPressPos{0};
        Ref<SwipeManager> instance;
    };
    static Statics& S() { return statics<Statics>(); }

    float minSwipeLength = 0.5f;  // centimetres of screen
    bool useEightDirections = false;

    void awake() override;
    void update() override;

    static bool IsSwipingRight() { return IsSwipingDirection(Swipe::Right); }
    static bool IsSwipingLeft() { return IsSwipingDirection(Swipe::Left); }
    static bool IsSwipingUp() { return IsSwipingDirection(Swipe::Up); }
    static bool IsSwipingDown() { return IsSwipingDirection(Swipe::Down); }
    static bool IsSwipingDownLeft() { return IsSwipingDirection(Swipe::DownLeft); }
    static bool IsSwipingDownRight() { return IsSwipingDirection(Swipe::DownRight); }
    static bool IsSwipingUpLeft() { return IsSwipingDirection(Swipe::UpLeft); }
    static bool IsSwipingUpRight() { return IsSwipingDirection(Swipe::UpRight); }
    static bool IsSwipingDirection(Swipe swipeDir);
    static void DetectSwipe();

    // Subscribing also turns on a detection pass every frame tick; the
    // returned id is what unsubscribing takes.
    static int subscribeOnSwipeDetected(OnSwipeDetectedHandler h);
    static void unsubscribeOnSwipeDetected(int id);

    static void describe(ClassBuilder<SwipeManager>& c);

private:
    static bool GetTouchInput();
    static bool GetMouseInput();
    static Swipe arrowKeySwipe();
    static Swipe GetSwipeDirByTouch(Vec2 currentSwipe);
    static bool IsDirection(Vec2 direction, Vec2 cardinalDirection);
    static void raise(Swipe s);
};

}  // namespace hv
