/*
 * Carries an obstacle along with the shared run step and raises the crash flag when it meets the
 * object named REINDEER.
 */
#include "workshop/reindeer/ReindeerSceneHurdles.h"

#include <algorithm>

#include "workshop/reindeer/ReindeerSceneManager.h"
#include "workshop/reindeer/ReindeerSceneMotion.h"

namespace hv {

void ReindeerSceneHurdles::update() {
    reindeerRunStep(transform());
    if (transform().position().z < -500) {
        auto& n = ReindeerSceneManager::S().hurdleCount;
        // The manager spawns its next wave once this count is back at zero, so an obstacle must be
        // counted out before it is destroyed.
        n = std::max(0, n - 1);
        Objects::destroy(&gameObject());
    }
}

void ReindeerSceneHurdles::onCollisionEnter(GameObject& other) {
    if (other.name() == "REINDEER") RunningSanta::S().isDead = true;
}

void ReindeerSceneHurdles::describe(ClassBuilder<ReindeerSceneHurdles>&) {}

}  // namespace hv
