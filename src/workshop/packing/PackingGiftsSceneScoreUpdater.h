#pragma once
// The catching part of a packing box: the first gift that lands in it is
// packed, the box closes and is carried off.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class PackingGiftsSceneScoreUpdater : public Component {
public:
    bool hasCollide = false;

    void start() override;
    void onCollisionEnter(GameObject& other) override;
    void deleteBox();
    static void describe(ClassBuilder<PackingGiftsSceneScoreUpdater>& c);
};

}  // namespace hv
