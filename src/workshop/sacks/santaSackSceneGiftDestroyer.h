#pragma once
// The floor under the belt's end: a box that misses the sack lands here and
// takes one of the three lives.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class santaSackSceneGiftDestroyer : public Component {
public:
    Ref<GameObject> life1, life2, life3;

    void onCollisionEnter(GameObject& other) override;
    static void describe(ClassBuilder<santaSackSceneGiftDestroyer>& c);
};

}  // namespace hv
