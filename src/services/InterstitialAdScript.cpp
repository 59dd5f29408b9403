/*
 * Requests an interstitial at start and shows the one the class-wide slot already holds, if there
 * is one. A load finishes later, so its ad is there for a later start or for the showInterstitial
 * operation. IntersititalHider reads the same slot, which is null until a load has succeeded.
 */
#include "services/InterstitialAdScript.h"

#include "platform/Log.h"
#include "platform/Settings.h"

namespace hv {

void InterstitialAdScript::start() {
    RequestInterstitial();
    showInterstitial();
}

void InterstitialAdScript::RequestInterstitial() {
    Log::info("Requesting an interstitial ad");
    Ads::AdRequest request;
    // The ads layer hands the completion to the main loop, so the class-wide
    // slot is written there; it captures nothing of this component.
    Ads::InterstitialAd::load(
        Settings::get("ads.interstitial"), request, [](std::shared_ptr<Ads::InterstitialAd> ad, std::optional<Ads::AdError> error) {
            // A failed load leaves the slot alone, so an ad loaded earlier stays available.
            if (!ad || error) {
                Log::info("Interstitial ad failed to load an ad with error : " + (error ? error->message : std::string("no ad")));
                return;
            }
            Log::info("Interstitial ad loaded with response : " + ad->responseInfo().text);
            S().interstitial = std::move(ad);
        });
}

void InterstitialAdScript::showInterstitial() {
    if (S().interstitial && S().interstitial->canShowAd()) {
        Log::info("Showing interstitial ad");
        S().interstitial->show();
    } else {
        Log::info("Interstitial ad is not ready yet");
    }
}

void InterstitialAdScript::interstitial_OnAdClosed(const void*, const std::string&) {
    Log::info("Interstitial ad closed");
    // This only loads a replacement; showing it is left to a later call.
    RequestInterstitial();
}

void InterstitialAdScript::describe(ClassBuilder<InterstitialAdScript>& c) {
    c.op("showInterstitial", &InterstitialAdScript::showInterstitial).classValue("interstitial", [] {
        return S().interstitial ? Json("loaded") : Json();
    });
}

}  // namespace hv
