/*
 * Flies the camera in towards the object named Earth, then brings up the map and the screen's
 * controls. The start hides the buttons, switches the map's camera off and sets up the state of
 * the flight. From then on, each physics step that passes the refresh gate advances the flight by
 * one step of the routine in CameraScriptEarth, and what follows waits until that routine returns
 * true. Arrival is also recorded in the class-wide fields of NorthPoleMapLoader, so the two
 * components are linked through that flag and not by a reference.
 */
#include "tracker/NorthPoleCameraScriptEarth.h"

#include "platform/Analytics.h"
#include "platform/Camera.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "tracker/CameraScriptEarth.h"
#include "tracker/NorthPoleMapLoader.h"

namespace hv {

void NorthPoleCameraScriptEarth::showButtons(bool on) {
    // The scene may leave some of these references empty; those are skipped.
    for (auto* b : {&back, &share, &gotonorthpole})
        if (*b) (*b)->setActive(on);
}

void NorthPoleCameraScriptEarth::start() {
    showButtons(false);
    Analytics::logScreenView("Northpole Map Screen");
    target = Objects::find("Earth");
    speed = 5;
    if (auto* mc = Objects::find("mapCamera"); mc && mc->camera()) mc->camera()->enabled = false;
    gamestate = GAME_STATE_TURNINGTOEARTH;
    updateFrequency = kRefreshFrequency;
    // Seeded with the level's clock, so the refresh gate measures from this start and not from
    // zero.
    lastUpdate = Time::timeSinceLevelLoad();
}

void NorthPoleCameraScriptEarth::fixedUpdate() {
    if (!refreshGate(updateFrequency, lastUpdate)) return;
    // False means still under way: the buttons, the text and the shared flag must not be touched
    // before this returns true.
    if (!CameraScriptEarth::flyInStep(transform(), target.get(), speed, gamestate, Time::deltaTime())) return;
    CameraScriptEarth::showMap();
    showButtons(true);
    if (text && text->ui()) text->ui()->setText("Santa is still on North Pole!!");
    NorthPoleMapLoader::S().showingButtons = 1;
}

void NorthPoleCameraScriptEarth::describe(ClassBuilder<NorthPoleCameraScriptEarth>& c) {
    c.field("text", &NorthPoleCameraScriptEarth::text)
        .field("back", &NorthPoleCameraScriptEarth::back)
        .field("gotonorthpole", &NorthPoleCameraScriptEarth::gotonorthpole)
        .field("share", &NorthPoleCameraScriptEarth::share)
        .state("target", &NorthPoleCameraScriptEarth::target)
        .state("speed", &NorthPoleCameraScriptEarth::speed)
        .state("gamestate", &NorthPoleCameraScriptEarth::gamestate)
        .state("updateFrequency", &NorthPoleCameraScriptEarth::updateFrequency)
        .state("lastUpdate", &NorthPoleCameraScriptEarth::lastUpdate)
        .state("GAME_STATE_TURNINGTOEARTH", &NorthPoleCameraScriptEarth::GAME_STATE_TURNINGTOEARTH)
        .state("GAME_STATE_ZOOMINGIN", &NorthPoleCameraScriptEarth::GAME_STATE_ZOOMINGIN);
}

}  // namespace hv
