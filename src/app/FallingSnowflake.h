#pragma once
// A home-screen snowflake picture that sinks and sways, and starts again
// above the top edge once it has left the bottom.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class FallingSnowflake : public Component {
public:
    float speed = 60;  // reference pixels per second
    float sway = 20;   // sideways swing, reference pixels
    float phase = 0;   // seconds into the swing at scene start

    void start() override;
    void update() override;

    static void describe(ClassBuilder<FallingSnowflake>& c);

private:
    float baseX_ = 0;
    float t_ = 0;
};

}  // namespace hv
