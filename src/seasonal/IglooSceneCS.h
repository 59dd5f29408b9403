#pragma once
// The igloo game: Santa hides in the N-th igloo the player pops.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class IglooSceneCS : public Component {
public:
    float updateFrequency = 0.033333335f;
    float lastUpdate = 0;
    int32_t santahit = 0;
    int32_t hitcount = 0;
    Ref<GameObject> tryAgain;
    // Feedback, all optional: a burst where a wrong igloo stood, another
    // where Santa turns up, and a banner shown once he is found.
    TemplateRef burst;
    TemplateRef foundBurst;
    Ref<GameObject> foundBanner;

    void start() override;
    void update() override;
    void goBack();

    static void describe(ClassBuilder<IglooSceneCS>& c);

private:
    void pop(GameObject& igloo);
};

}  // namespace hv
