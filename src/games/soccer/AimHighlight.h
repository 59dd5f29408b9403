#pragma once
// The soccer aiming pad's answer to a tap: while the arrows wait for the
// shot, the one the player chose lights up (its "Chosen" child) and the
// others stay dimmed.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Registry.h"

namespace hv {

class AimHighlight : public Component {
public:
    Ref<GameObject> football;  // the object with the FootballScript whose buttons are the arrows
    void update() override;
    static void describe(ClassBuilder<AimHighlight>& c);
};

}  // namespace hv
