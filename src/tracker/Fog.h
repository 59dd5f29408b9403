#pragma once
// Sets the scene's fog colour at scene start.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class Fog : public Component {
public:
    Color fogColor{0.8f, 0.85f, 0.95f, 1};
    void start() override;
    static void describe(ClassBuilder<Fog>& c);
};

}  // namespace hv
