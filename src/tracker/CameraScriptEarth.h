#pragma once
// The live map's opening: the main camera turns left until the globe is in
// view, flies at it ever faster, and on arrival hands over to the flat map.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class CameraScriptEarth : public Component {
public:
    Ref<GameObject> target;
    float speed = 4;
    int32_t gamestate = 0;
    float updateFrequency = 0.033333335f;
    float lastUpdate = 0;
    int32_t GAME_STATE_TURNINGTOEARTH = 1;
    int32_t GAME_STATE_ZOOMINGIN = 2;

    void start() override;
    void update() override;

    // One refreshed step of the fly-in, shared with the North Pole camera;
    // true once the camera has arrived.
    static bool flyInStep(Transform& camera, GameObject* target, float& speed, int32_t& gamestate, float dt);
    // The map and its camera take over.
    static void showMap();

    static void describe(ClassBuilder<CameraScriptEarth>& c);
};

}  // namespace hv
