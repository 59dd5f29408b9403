#include "app/GameComponents.h"
#include "platform/Registry.h"
#include "services/AdsInitializer.h"
#include "services/BannerAdScript.h"
#include "services/InterstitialAdScript.h"
#include "services/IntersititalHider.h"
#include "services/PushMessagingScript.h"

namespace hv {

void registerServicesComponents(Registry& r) {
    r.add<AdsInitializer>("AdsInitializer", &AdsInitializer::describe);
    r.add<BannerAdScript>("BannerAdScript", &BannerAdScript::describe);
    r.add<InterstitialAdScript>("InterstitialAdScript", &InterstitialAdScript::describe);
    r.add<IntersititalHider>("IntersititalHider", &IntersititalHider::describe);
    r.add<PushMessagingScript>("PushMessagingScript", &PushMessagingScript::describe);
}

}  // namespace hv
