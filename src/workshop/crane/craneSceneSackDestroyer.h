#pragma once
// The catcher under the crane yard: a sack that misses the sledge lands here
// and takes one of the three lives.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class craneSceneSackDestroyer : public Component {
public:
    Ref<GameObject> life1, life2, life3;

    void onTriggerEnter(GameObject& other) override;
    static void describe(ClassBuilder<craneSceneSackDestroyer>& c);
};

}  // namespace hv
