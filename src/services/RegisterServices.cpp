/*
 * Adds the house ads' copy, then registers the advertising and push components with the caller's
 * registry. The house ads are plain content, not a component, so they have no registration line.
 */
#include "GameComponents.h"
#include "platform/Registry.h"
#include "services/AdsInitializer.h"
#include "services/BannerAdScript.h"
#include "services/HouseAds.h"
#include "services/IntersititalHider.h"
#include "services/InterstitialAdScript.h"
#include "services/PushMessagingScript.h"

namespace hv {

void registerServicesComponents(Registry& r) {
    addHouseAds();
    HV_REGISTER(r, AdsInitializer);
    HV_REGISTER(r, BannerAdScript);
    HV_REGISTER(r, InterstitialAdScript);
    HV_REGISTER(r, IntersititalHider);
    HV_REGISTER(r, PushMessagingScript);
}

}  // namespace hv
