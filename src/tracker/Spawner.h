#pragma once
// Puts its object back at the start whenever it falls below a height.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class Spawner : public Component {
public:
    Vec3 startPosition{0};
    float underY = 0;
    void start() override;
    void update() override;
    static void describe(ClassBuilder<Spawner>& c);
};

}  // namespace hv
