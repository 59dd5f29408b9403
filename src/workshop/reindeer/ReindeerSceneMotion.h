#pragma once
// What every mover of the reindeer run shares: carrots, obstacles and the
// fence come towards the runner at one speed and stop when it has crashed.
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "workshop/reindeer/RunningSanta.h"

namespace hv {

constexpr float kReindeerRunSpeed = 80;  // units a second towards -z

// Moves the object one frame's worth; false once the runner has crashed.
inline bool reindeerRunStep(Transform& t) {
    if (RunningSanta::S().isDead) return false;
    t.translate(Vec3(0, 0, -kReindeerRunSpeed * Time::deltaTime()), Space::World);
    return true;
}

}  // namespace hv
