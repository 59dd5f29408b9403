#pragma once
// A full sack spinning upwards until it is out of sight.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class FullSackFlyScript : public Component {
public:
    void fixedUpdate() override;
    static void describe(ClassBuilder<FullSackFlyScript>&) {}
};

}  // namespace hv
