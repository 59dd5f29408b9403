#include "app/GameComponents.h"
#include "games/DragAndDrop.h"
#include "games/ShootoutSounds.h"
#include "platform/Registry.h"

namespace hv {

void registerGamesComponents(Registry& r) {
    addShootoutSounds();
    HV_REGISTER(r, DragAndDrop);
}

}  // namespace hv
