#pragma once
// Two-finger pinch zoom of the map camera.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class Camera;
struct Touch;

class MapCameraScriptCS : public Component {
public:
    float perspectiveZoomSpeed = 0.5f;
    float orthoZoomSpeed = 0.5f;
    float updateFrequency = 0.033333335f;
    float lastUpdate = 0;

    void start() override;
    void fixedUpdate() override;

    // Applies one pinch of the two touches to the camera.
    static void pinch(Camera& camera, const Touch& t0, const Touch& t1, float perspectiveZoomSpeed, float orthoZoomSpeed);

    static void describe(ClassBuilder<MapCameraScriptCS>& c);
};

}  // namespace hv
