/*
 * Moves a piece of scenery with the shared run step and, once its z is -718 or less, puts it back
 * at the position start() saved.
 */
#include "workshop/reindeer/ReindeerSceneFence.h"

#include "workshop/reindeer/ReindeerSceneMotion.h"

namespace hv {

void ReindeerSceneFence::start() { startPosition = transform().position(); }

void ReindeerSceneFence::update() {
    reindeerRunStep(transform());
    if (transform().position().z <= -718) transform().setPosition(startPosition);
}

void ReindeerSceneFence::describe(ClassBuilder<ReindeerSceneFence>& c) { c.state("startPosition", &ReindeerSceneFence::startPosition); }

}  // namespace hv
