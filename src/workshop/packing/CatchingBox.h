#pragma once
// The packing game's box: a colour drawn at its start, and a height it stays
// between while it is dragged.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class CatchingBox : public Component {
public:
    Color boxColor;
    Vec3 lockPosition{0};

    void start() override;
    void update() override;
    static void describe(ClassBuilder<CatchingBox>& c);
};

}  // namespace hv
