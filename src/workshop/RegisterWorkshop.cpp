#include "common/GameComponents.h"
#include "platform/Registry.h"
#include "workshop/WorkshopSounds.h"

namespace hv {

void registerWorkshopComponents(Registry& r) {
    addWorkshopSounds();
    (void)r;
}

}  // namespace hv
