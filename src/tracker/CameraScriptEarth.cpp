/*
 * Runs the camera's flight to the globe as a small state machine: turning, then zooming, then
 * handing over to the map. flyInStep keeps no state of its own; speed and gamestate belong to the
 * caller and are changed through references, so another camera can use it too. On arrival update
 * enables the map and sets MapLoader's showingButtons, which makes MapLoader open its canvas.
 */
#include "tracker/CameraScriptEarth.h"

#include "platform/Camera.h"
#include "platform/Renderer.h"
#include "platform/Time.h"
#include "tracker/MapLoader.h"

namespace hv {

namespace {
// The values match the GAME_STATE_ members, which the static flyInStep cannot read.
constexpr int32_t kTurning = 1, kZooming = 2;
constexpr float kArrivalDistance = 21;

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxStep || len == 0) return to;
    return from + d / len * maxStep;
}
}  // namespace

void CameraScriptEarth::start() {
    target = Objects::find("Earth");
    speed = 4;
    if (auto* mc = Objects::find("mapCamera"); mc && mc->camera()) mc->camera()->enabled = false;
    gamestate = GAME_STATE_TURNINGTOEARTH;
    updateFrequency = kRefreshFrequency;
    lastUpdate = Time::timeSinceLevelLoad();
}

bool CameraScriptEarth::flyInStep(Transform& camera, GameObject* target, float& speed, int32_t& gamestate, float dt) {
    if (gamestate == kTurning) {
        Vec3 e = camera.eulerAngles();
        // The range crosses zero: from 15 degrees the camera turns down through 0, goes on from
        // 360 and stops turning at 315, about 200 steps in all.
        if (e.y > 315 || e.y < 30)
            camera.setEulerAngles(Vec3(e.x, e.y - 0.3f, e.z));
        else
            gamestate = kZooming;
        return false;
    }
    if (gamestate != kZooming || !target) return false;
    Vec3 to = target->transform().position();
    if (glm::distance(camera.position(), to) > kArrivalDistance) {
        camera.setPosition(moveTowards(camera.position(), to, speed * dt));
        // Speed grows per step, not per second: 4, 4.5, 5 and so on.
        speed += 0.5f;
        return false;
    }
    return true;
}

void CameraScriptEarth::showMap() {
    if (auto* m = Objects::find("map"); m && m->renderer()) m->renderer()->enabled = true;
    if (auto* mc = Objects::find("mapCamera"); mc && mc->camera()) mc->camera()->enabled = true;
}

void CameraScriptEarth::update() {
    if (!refreshGate(updateFrequency, lastUpdate)) return;
    if (flyInStep(transform(), target.get(), speed, gamestate, Time::deltaTime())) {
        // gamestate stays at zooming after arrival, so this runs again on later refreshes and sets
        // the same values.
        showMap();
        MapLoader::S().showingButtons = 1;
    }
}

void CameraScriptEarth::describe(ClassBuilder<CameraScriptEarth>& c) {
    c.state("target", &CameraScriptEarth::target)
        .state("speed", &CameraScriptEarth::speed)
        .state("gamestate", &CameraScriptEarth::gamestate)
        .state("updateFrequency", &CameraScriptEarth::updateFrequency)
        .state("lastUpdate", &CameraScriptEarth::lastUpdate)
        .state("GAME_STATE_TURNINGTOEARTH", &CameraScriptEarth::GAME_STATE_TURNINGTOEARTH)
        .state("GAME_STATE_ZOOMINGIN", &CameraScriptEarth::GAME_STATE_ZOOMINGIN);
}

}  // namespace hv
