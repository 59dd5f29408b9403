#pragma once
// A Santa figure swinging about its vertical axis, one step per physics step.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class SantaSwivel : public Component {
public:
    int32_t times = 30;
    int32_t thetime = 0;
    bool fright = true;

    void start() override;
    void fixedUpdate() override;

    static void describe(ClassBuilder<SantaSwivel>& c);
};

}  // namespace hv
