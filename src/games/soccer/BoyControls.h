#pragma once
// A kicker figure of the penalty game. Only the one chosen in the character
// select stays; it takes the ball's kicks.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class Animator;

class BoyControls : public Component {
public:
    int32_t playerNumber = 0;
    Animator* anim = nullptr;
    Vec3 originalPos{0};
    Quat originalRot{1, 0, 0, 0};

    void awake() override;
    void start() override;
    void Shoot();
    void ResetState();

    static void describe(ClassBuilder<BoyControls>& c);
};

}  // namespace hv
