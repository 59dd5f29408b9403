#include "app/GameComponents.h"
#include "platform/Registry.h"

namespace hv {

void registerGamesComponents(Registry& r) {
    (void)r;
}

}  // namespace hv
