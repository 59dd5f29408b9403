#pragma once
// Starts the advertising service.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class AdsInitializer : public Component {
public:
    void start() override;
    static void describe(ClassBuilder<AdsInitializer>&) {}
};

}  // namespace hv
