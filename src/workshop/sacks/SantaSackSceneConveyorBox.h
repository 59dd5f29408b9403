#pragma once
// A gift box of the sack game: it falls until it lands on the belt, then
// rides it towards the sack at 3 units a second. Its colour is drawn at its
// start from the manager's list.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class SantaSackSceneConveyorBox : public Component {
public:
    int32_t speed = 0;  // along world z, units per second
    Color color;

    void start() override;
    void update() override;
    void onCollisionEnter(GameObject& other) override;

    static void describe(ClassBuilder<SantaSackSceneConveyorBox>& c);
};

}  // namespace hv
