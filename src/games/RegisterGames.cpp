#include "common/GameComponents.h"
#include "games/ShootoutSounds.h"
#include "platform/Registry.h"

namespace hv {

void registerGamesComponents(Registry& r) {
    addShootoutSounds();
    (void)r;
}

}  // namespace hv
