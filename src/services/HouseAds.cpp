#include "services/HouseAds.h"

#include "platform/Content.h"

namespace hv {

void addHouseAds() {
    Content::addHouseAd("Pinewhirl", "penalty shoot-out with Santa");
    Content::addHouseAd("Frostjig", "Santa's dance show");
    Content::addHouseAd("Hollyvane", "track Santa on Christmas Eve");
}

}  // namespace hv
