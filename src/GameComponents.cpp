/*
 * Registers each listed folder's components on the first call; later calls return at once.
 */
#include "GameComponents.h"

#include "platform/Registry.h"

namespace hv {

void registerGameComponents(Registry& r) {
    static bool done = false;
    if (done) return;
    done = true;
#define HV_GAME_FOLDER(Name) register##Name##Components(r);
#include "GameFolders.inc"
#undef HV_GAME_FOLDER
}

}  // namespace hv
