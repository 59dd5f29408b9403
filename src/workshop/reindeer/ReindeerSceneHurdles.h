#pragma once
// An obstacle on the track (boxes, snowman, barrel, stone): running into it
// ends the run.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class ReindeerSceneHurdles : public Component {
public:
    void update() override;
    void onCollisionEnter(GameObject& other) override;

    static void describe(ClassBuilder<ReindeerSceneHurdles>& c);
};

}  // namespace hv
