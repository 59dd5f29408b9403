#include "app/GameComponents.h"
#include "platform/Registry.h"

namespace hv {

void registerServicesComponents(Registry& r) {
    (void)r;
}

}  // namespace hv
