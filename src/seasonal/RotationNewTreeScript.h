#pragma once
// The Christmas tree: turns slowly by itself and spins while a swipe lasts.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

namespace hv {

class RotationNewTreeScript : public Component {
public:
    struct Statics {
        bool swipedRight = false;
        bool swipedLeft = false;
    };
    static constexpr float MAX_SWIPE_TIME = 0.5f;
    static constexpr float MIN_SWIPE_DISTANCE = 0.17f;

    bool debugWithArrowKeys = true;
    Vec2 startPos{0};
    float startTime = 0;

    void start() override;
    void update() override;
    void goBack();

    static void describe(ClassBuilder<RotationNewTreeScript>& c);
};

}  // namespace hv
