#pragma once
// Santa's open sack at the end of the belt. A left or right swipe sends it one
// lane over (its animations carry it; this only tracks the lane: -1 left,
// 0 middle, 1 right); a box that falls in is counted.
#include <cstdint>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class SantaSackSceneOpenSack : public Component {
public:
    int32_t Position = 0;
    Vec3 lockPositionLeft{0}, lockPositionRight{0};
    std::vector<AudioSource*> ASource;

    void start() override;
    void update() override;
    void onCollisionEnter(GameObject& other) override;

    static void describe(ClassBuilder<SantaSackSceneOpenSack>& c);
};

}  // namespace hv
