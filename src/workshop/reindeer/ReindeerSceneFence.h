#pragma once
// A piece of the track's scenery (fence, lane marks, trees) that runs past
// the reindeer and jumps back to where it started, so the run never ends.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

namespace hv {

class ReindeerSceneFence : public Component {
public:
    Vec3 startPosition{0};

    void start() override;
    void update() override;

    static void describe(ClassBuilder<ReindeerSceneFence>& c);
};

}  // namespace hv
