/*
 * Puts the object at startPosition on start and again in a frame that finds it below underY. Keep
 * startPosition at or above underY, or the object is put back every frame.
 */
#include "tracker/Spawner.h"

namespace hv {

void Spawner::start() { transform().setPosition(startPosition); }

void Spawner::update() {
    if (transform().position().y < underY) transform().setPosition(startPosition);
}

void Spawner::describe(ClassBuilder<Spawner>& c) { c.field("startPosition", &Spawner::startPosition).field("underY", &Spawner::underY); }

}  // namespace hv
