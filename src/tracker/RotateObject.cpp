/*
 * Scales the turn by the frame's time, so an axisSpeed of 90 gives 90 degrees a second at any
 * frame rate.
 */
#include "tracker/RotateObject.h"

#include "platform/Time.h"

namespace hv {

void RotateObject::update() { transform().rotate(axisSpeed * Time::deltaTime(), Space::Self); }

void RotateObject::describe(ClassBuilder<RotateObject>& c) { c.field("axisSpeed", &RotateObject::axisSpeed); }

}  // namespace hv
