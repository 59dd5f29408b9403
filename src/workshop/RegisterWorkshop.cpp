#include "app/GameComponents.h"
#include "platform/Registry.h"

namespace hv {

void registerWorkshopComponents(Registry& r) {
    (void)r;
}

}  // namespace hv
