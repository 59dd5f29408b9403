#include "app/GameComponents.h"
#include "platform/Registry.h"

namespace hv {

void registerSeasonalComponents(Registry& r) {
    (void)r;
}

}  // namespace hv
