#include "services/HouseAds.h"

#include "platform/Content.h"

namespace hv {

// The maker's other games, never this one: an ad for the game the player is
// already in would be no ad at all.
void addHouseAds() {
    Content::addHouseAd("Pinewhirl", "penalty shoot-out with Santa",
                        "https://play.google.com/store/apps/details?id=com.snowdriftstudio.pinewhirl");
    Content::addHouseAd("Frostjig", "Santa's dance show", "https://play.google.com/store/apps/details?id=com.snowdriftstudio.frostjig");
}

}  // namespace hv
