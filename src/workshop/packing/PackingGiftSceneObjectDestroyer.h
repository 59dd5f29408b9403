#pragma once
// The catch-all below the packing game's play area: a gift that falls in is a
// miss; a miss with nothing in hand ends the game.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class PackingGiftSceneObjectDestroyer : public Component {
public:
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> pausebutton;

    void onCollisionEnter(GameObject& other) override;
    static void describe(ClassBuilder<PackingGiftSceneObjectDestroyer>& c);
};

}  // namespace hv
