#pragma once
// The North Pole map's opening fly-in (physics-step version); at arrival it
// also shows the screen's buttons and status line.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class NorthPoleCameraScriptEarth : public Component {
public:
    Ref<GameObject> text;
    Ref<GameObject> back;
    Ref<GameObject> gotonorthpole;
    Ref<GameObject> share;
    Ref<GameObject> target;
    float speed = 5;
    int32_t gamestate = 0;
    float updateFrequency = 0.033333335f;
    float lastUpdate = 0;
    int32_t GAME_STATE_TURNINGTOEARTH = 1;
    int32_t GAME_STATE_ZOOMINGIN = 2;

    void start() override;
    void fixedUpdate() override;

    static void describe(ClassBuilder<NorthPoleCameraScriptEarth>& c);

private:
    void showButtons(bool on);
};

}  // namespace hv
