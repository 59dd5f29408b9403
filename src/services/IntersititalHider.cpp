/*
 * Shows an interstitial if more than sixty seconds of game time have passed since the moment kept
 * in the shared pacing state. The ad in that shared slot goes first, then the one
 * InterstitialAdScript loaded. The moment is stored only after a showing, so a call that finds no
 * ad does not start the wait.
 */
#include "services/IntersititalHider.h"

#include "common/InterstitialPacing.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "services/InterstitialAdScript.h"

namespace hv {

void IntersititalHider::pacedShowing() {
    auto& santa = interstitialPacing();
    float t = Time::time();
    // timeSinceLastInterstitial holds a moment, not a duration: with 100 stored, the next showing
    // is possible once the clock passes 160.
    if (t - static_cast<float>(santa.timeSinceLastInterstitial) <= 60) {
        Log::info("Interstitial shown less than a minute ago");
        return;
    }
    // Santa's slot first; otherwise the interstitial loaded by the ad script.
    std::shared_ptr<Ads::InterstitialAd> ad = santa.interstitial;
    if (!ad && InterstitialAdScript::S().interstitial && InterstitialAdScript::S().interstitial->canShowAd())
        ad = InterstitialAdScript::S().interstitial;
    if (!ad) {
        Log::info("No interstitial to show");
        return;
    }
    Log::info("Showing paced interstitial");
    ad->show();
    santa.timeSinceLastInterstitial = static_cast<int64_t>(Time::time());
}

void IntersititalHider::showIntersitital() { pacedShowing(); }

void IntersititalHider::describe(ClassBuilder<IntersititalHider>& c) { c.op("showIntersitital", &IntersititalHider::showIntersitital); }

}  // namespace hv
