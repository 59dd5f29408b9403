#pragma once
// A carrot floating over the track: the reindeer eats it by running through
// it; a missed one is taken away behind the runner.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class ReindeerSceneCarrot : public Component {
public:
    bool eaten = false;

    void update() override;
    void onTriggerEnter(GameObject& other) override;

    void destroyCarrot();

    static void describe(ClassBuilder<ReindeerSceneCarrot>& c);

private:
    void removeNow();
};

}  // namespace hv
