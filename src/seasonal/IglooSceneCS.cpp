/*
 * Runs the hunt: start draws the winning count, update turns a touch into a ray and hands an igloo
 * it hits to pop, and pop counts it and shows a miss or the find. No igloo holds Santa beforehand;
 * he is moved to whichever one brings hitcount up to santahit.
 */
#include "seasonal/IglooSceneCS.h"

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace hv {

namespace {
// Plays the first audio source of the named object, and stays silent when the object or the source
// is absent.
void playSoundOf(const char* objectName) {
    GameObject* o = Objects::find(objectName);
    if (!o) return;
    auto sources = o->audioSources();
    if (!sources.empty()) sources.front()->play();
}
}  // namespace

void IglooSceneCS::start() {
    lastUpdate = Time::timeSinceLevelLoad();
    updateFrequency = kRefreshFrequency;
    santahit = Random::range(4, 9);
    hitcount = 0;
    tryAgain = Objects::find("TryAgain");
    if (foundBanner) foundBanner->setActive(false);
}

void IglooSceneCS::update() {
    if (Input::getKeyDown(Key::Escape)) SceneManager::loadScene(0);
    // Escape is read before this gate so a press in a skipped frame still counts. The sign's drift
    // and the touch test run only when the gate opens.
    if (!refreshGate(updateFrequency, lastUpdate)) return;
    if (tryAgain) tryAgain->transform().translate(Vec3(0, 0, -0.3f), Space::Self);
    Log::debug("touches " + std::to_string(Input::touchCount()) + ", popped " + std::to_string(hitcount) + " of " +
               std::to_string(santahit));
    if (Input::touchCount() == 0) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::raycast(cam->screenPointToRay(Input::getTouch(0).position), hit) || !hit.object) return;
    Log::debug("touched " + hit.object->name());
    if (hit.object->name() == "Igloo") pop(*hit.object);
}

void IglooSceneCS::pop(GameObject& igloo) {
    // Copied before the igloo is destroyed, since the burst and Santa are placed there afterwards.
    Vec3 where = igloo.transform().position();
    Objects::destroy(&igloo);
    ++hitcount;
    // With santahit 5, pops one to four are misses and the fifth finds Santa. Later pops also take
    // the else branch and move him again.
    if (hitcount < santahit) {
        if (burst) Objects::instantiate(burst, where, Quat(1, 0, 0, 0));
        playSoundOf("ExplodeSoundEmptyObject");
        // Jumps the sign to a fixed spot, from which update drifts it along its own z axis.
        if (tryAgain) tryAgain->transform().setPosition(Vec3(-2.166311f, 0.5848703f, -18.95571f));
    } else {
        if (GameObject* santa = Objects::find("Santa")) santa->transform().setPosition(where);
        if (foundBurst) Objects::instantiate(foundBurst, where, Quat(1, 0, 0, 0));
        if (foundBanner) foundBanner->setActive(true);
        playSoundOf("ChimeSoundEmptyObject");
    }
}

void IglooSceneCS::goBack() { SceneManager::loadScene("northpolemenu"); }

void IglooSceneCS::describe(ClassBuilder<IglooSceneCS>& c) {
    c.state("updateFrequency", &IglooSceneCS::updateFrequency)
        .state("lastUpdate", &IglooSceneCS::lastUpdate)
        .state("santahit", &IglooSceneCS::santahit)
        .state("hitcount", &IglooSceneCS::hitcount)
        .state("tryAgain", &IglooSceneCS::tryAgain)
        .field("burst", &IglooSceneCS::burst)
        .field("foundBurst", &IglooSceneCS::foundBurst)
        .field("foundBanner", &IglooSceneCS::foundBanner)
        .op("goBack", &IglooSceneCS::goBack);
}

}  // namespace hv
