#include "app/GameComponents.h"
#include "platform/Registry.h"

namespace hv {

void registerTrackerComponents(Registry& r) {
    (void)r;
}

}  // namespace hv
