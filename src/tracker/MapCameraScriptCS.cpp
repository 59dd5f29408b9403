/*
 * Zooms the camera on its own object while exactly two fingers touch the screen. fixedUpdate
 * checks the refresh gate, the touch count and the camera, then pinch compares the fingers'
 * present distance with the one before their last movement. pinch is static and changes only the
 * camera it is given.
 */
#include "tracker/MapCameraScriptCS.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace hv {

void MapCameraScriptCS::start() {
    updateFrequency = kRefreshFrequency;
    lastUpdate = Time::timeSinceLevelLoad();
}

void MapCameraScriptCS::pinch(Camera& camera, const Touch& t0, const Touch& t1, float perspectiveZoomSpeed, float orthoZoomSpeed) {
    Vec2 q0 = t0.position - t0.deltaPosition, q1 = t1.position - t1.deltaPosition;
    // Positive when the fingers came closer, which zooms out.
    float change = glm::length(q0 - q1) - glm::length(t0.position - t1.position);
    // Fingers going from 100 to 90 apart give a change of 10, which at speed 0.5 adds 5 to the
    // size or the angle. The limits keep the size above zero and the angle between 0 and 180.
    if (camera.orthographic)
        camera.orthographicSize = std::max(camera.orthographicSize + change * orthoZoomSpeed, 0.1f);
    else
        camera.fieldOfView = std::clamp(camera.fieldOfView + change * perspectiveZoomSpeed, 0.1f, 179.9f);
}

void MapCameraScriptCS::fixedUpdate() {
    if (!refreshGate(updateFrequency, lastUpdate)) return;
    if (Input::touchCount() != 2 || !gameObject().camera()) return;
    pinch(*gameObject().camera(), Input::getTouch(0), Input::getTouch(1), perspectiveZoomSpeed, orthoZoomSpeed);
}

void MapCameraScriptCS::describe(ClassBuilder<MapCameraScriptCS>& c) {
    c.field("perspectiveZoomSpeed", &MapCameraScriptCS::perspectiveZoomSpeed)
        .field("orthoZoomSpeed", &MapCameraScriptCS::orthoZoomSpeed)
        .state("updateFrequency", &MapCameraScriptCS::updateFrequency)
        .state("lastUpdate", &MapCameraScriptCS::lastUpdate);
}

}  // namespace hv
