/*
 * Puts a banner at the bottom of the screen when its component starts, and logs what happens to
 * it. The view sits in the class-wide statics, so it outlives the component that made it. awake
 * settles the ad unit id before start requests the banner; onDestroy just hides the view, and the
 * next request, from whichever component makes it, destroys it and builds another.
 */
#include "services/BannerAdScript.h"

#include <exception>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace hv {

void BannerAdScript::awake() {
    // An id set on the component wins; the ads.banner setting is used only when it is empty.
    if (adUnitId.empty()) adUnitId = Settings::get("ads.banner");
}

void BannerAdScript::start() { RequestBanner(); }

void BannerAdScript::RequestBanner() {
    Log::info("Requesting a banner ad");
    if (S().bannerView) DestroyBannerView();
    S().bannerView = std::make_shared<Ads::BannerView>(adUnitId, Ads::AdPosition::Bottom);
    Ads::AdRequest request;
    S().bannerView->loadAd(request);
    ListenToAdEvents();
}

void BannerAdScript::ListenToAdEvents() {
    auto& view = *S().bannerView;
    // The view holds this handler, so a shared pointer captured here would keep the view alive
    // through itself; the weak one lets reset free it.
    std::weak_ptr<Ads::BannerView> weak = S().bannerView;
    view.onAdLoaded = [weak] {
        if (auto v = weak.lock()) Log::info("Banner view loaded an ad with response : " + v->responseInfo().text);
    };
    view.onAdFailedToLoad = [](const Ads::AdError& e) { Log::info("Banner view failed to load an ad with error : " + e.message); };
    view.onAdPaid = [](long value, const std::string& currency) {
        Log::info("Banner view paid " + std::to_string(value) + " " + currency);
    };
    view.onAdImpressionRecorded = [] { Log::info("Banner view recorded an impression."); };
    view.onAdClicked = [] { Log::info("Banner view was clicked."); };
    view.onAdFullScreenContentOpened = [] { Log::info("Banner view full screen content opened."); };
    view.onAdFullScreenContentClosed = [] { Log::info("Banner view full screen content closed."); };
}

void BannerAdScript::DestroyBannerView() {
    if (!S().bannerView) return;
    Log::info("Destroying banner view");
    // destroy needs the view, so it comes before the slot is emptied.
    S().bannerView->destroy();
    S().bannerView.reset();
}

void BannerAdScript::onDestroy() {
    if (!S().bannerView) return;
    // Leaving the scene only hides the banner; the next request destroys it.
    try {
        S().bannerView->hide();
    } catch (const std::exception& e) {
        Log::info(std::string("Hiding the banner failed: ") + e.what());
    }
}

void BannerAdScript::describe(ClassBuilder<BannerAdScript>& c) {
    c.field("adUnitId", &BannerAdScript::adUnitId).op("DestroyBannerView", &BannerAdScript::DestroyBannerView).classValue("bannerView", [] {
        auto& b = S().bannerView;
        return b ? Json({{"adUnitId", b->adUnitId()}, {"visible", b->visible()}}) : Json();
    });
}

}  // namespace hv
