/*
 * Turns its object about the vertical axis whenever refreshGate lets an update through. The step
 * is not scaled by time, so updateFrequency decides how fast the globe spins.
 */
#include "tracker/EarthScriptCS.h"

#include "platform/Time.h"

namespace hv {

void EarthScriptCS::start() {
    updateFrequency = kRefreshFrequency;
    lastUpdate = Time::timeSinceLevelLoad();
}

void EarthScriptCS::update() {
    if (!refreshGate(updateFrequency, lastUpdate)) return;
    Vec3 e = transform().eulerAngles();
    transform().setEulerAngles(Vec3(e.x, e.y - 0.3f, e.z));
}

void EarthScriptCS::describe(ClassBuilder<EarthScriptCS>& c) {
    c.state("updateFrequency", &EarthScriptCS::updateFrequency).state("lastUpdate", &EarthScriptCS::lastUpdate);
}

}  // namespace hv
