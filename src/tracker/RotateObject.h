#pragma once
// Turns its object steadily about its own axes.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class RotateObject : public Component {
public:
    Vec3 axisSpeed{0};  // degrees per second
    void update() override;
    static void describe(ClassBuilder<RotateObject>& c);
};

}  // namespace hv
