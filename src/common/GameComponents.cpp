/*
 * Fills the registry from the six subsystem functions on the process's first call; later calls do
 * nothing, whichever registry they pass.
 */
#include "common/GameComponents.h"

#include "platform/Registry.h"

namespace hv {

void registerGameComponents(Registry& r) {
    static bool done = false;
    if (done) return;
    done = true;
    registerAppComponents(r);
    registerTrackerComponents(r);
    registerSeasonalComponents(r);
    registerWorkshopComponents(r);
    registerGamesComponents(r);
    registerServicesComponents(r);
}

}  // namespace hv
