#pragma once
// Spins the globe 0.3 degrees to the left per refresh.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class EarthScriptCS : public Component {
public:
    float updateFrequency = 0.033333335f;
    float lastUpdate = 0;

    void start() override;
    void update() override;

    static void describe(ClassBuilder<EarthScriptCS>& c);
};

}  // namespace hv
