#pragma once
// On the dance floor's bounds: puts the dancing Santa back in the middle
// when he dances into them.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class danceSceneCollider : public Component {
public:
    void onCollisionEnter(GameObject& other) override;
    static void describe(ClassBuilder<danceSceneCollider>& c) { (void)c; }
};

}  // namespace hv
