#pragma once
// Keeps an upright sprite facing the main camera; hidden behind it.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class BillboardLaub : public Component {
public:
    void start() override;
    void update() override;
    static void describe(ClassBuilder<BillboardLaub>&) {}

private:
    Ref<GameObject> camera_;
};

}  // namespace hv
