// House ads: the desktop ad layer promotes the maker's own games and never
// reaches a network. Loads complete asynchronously on the main loop (or, for
// tests, from a service thread through the main-thread queue).
#include "platform/Ads.h"

#include <algorithm>
#include <thread>

#include "engine/ContentLibrary.h"
#include "engine/Game.h"
#include "engine/MainThreadQueue.h"
#include "engine/services/AdsState.h"
#include "engine/services/Services.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace hv {

// The view holds this state strongly; AdsState::banners and pending loads hold it only weakly, so
// neither keeps a dropped view's state alive.
struct Ads::BannerView::Impl {
    std::shared_ptr<AdsState> state;  // kept: a class-wide banner may outlive the game's services
    BannerView* owner = nullptr;
    std::string adUnitId;
    AdPosition position;
    // The strip is drawn only while visible and loaded are set and destroyed is not. visible may
    // be set before an ad has loaded, and destroyed never goes back to false.
    bool destroyed = false, visible = false, loaded = false;
    std::string response, link;
    uint64_t id = 0;
};

struct Ads::InterstitialAd::Impl {
    std::string adUnitId, response, title, text, link;
    bool shown = false;
};

namespace {

// Runs `done` on the main loop: at the next frame, or from a service thread
// through the queue when a test asks for that.
void complete(std::function<void()> done) {
    auto& s = services();
    if (s.ads->completeOnThread) {
        // The thread gets its own reference to the queue, so it need not call services() and the
        // queue lives at least until the post.
        std::shared_ptr<MainThreadQueue> queue = s.queue;
        s.ads->threads.emplace_back([queue, done = std::move(done)] { queue->post(done); });
    } else {
        s.queue->post(std::move(done));
    }
}

// Recomputes the strip from scratch: the flag is cleared first, then each drawable banner
// overwrites the one before, so the latest created wins. When none qualifies, the old text and
// link remain and bannerVisible alone says that nothing is drawn.
void refreshBannerDraw(AdsState& st) {
    std::erase_if(st.banners, [](const std::weak_ptr<Ads::BannerView::Impl>& w) { return w.expired(); });
    st.draw.bannerVisible = false;
    for (auto& w : st.banners) {
        auto b = w.lock();
        if (!b || b->destroyed || !b->visible || !b->loaded) continue;
        st.draw.bannerVisible = true;
        st.draw.bannerPosition = b->position;
        st.draw.bannerText = b->response;
        st.draw.bannerLink = b->link;
    }
}

}  // namespace

// Picks the ad by rotation: with three ads, nextAd 1 gives index 0, 3 gives index 2 and 4 wraps to
// 0. The emptiness test also keeps the modulo from dividing by zero.
ContentLibrary::HouseAd AdsState::houseAd() {
    auto ads = ContentLibrary::houseAds();
    return ads.empty() ? ContentLibrary::HouseAd{} : ads[(nextAd - 1) % ads.size()];
}

// Destroying a std::thread that is still joinable terminates the program, so the completions are
// joined first.
AdsState::~AdsState() {
    for (auto& t : threads)
        if (t.joinable()) t.join();
}

AdsState& adsState() { return *services().ads; }

void closeInterstitial() {
    auto& st = adsState();
    if (!st.draw.interstitialShown) return;
    st.draw.interstitialShown = false;
    Log::info("ads: interstitial closed");
}

bool clickBanner() {
    auto& st = adsState();
    std::shared_ptr<Ads::BannerView::Impl> drawn;
    // Uses the same test and order as refreshBannerDraw, so the click goes to the banner whose
    // strip is drawn. The strong reference keeps its Impl alive while the handler runs.
    for (auto& w : st.banners)
        if (auto b = w.lock(); b && !b->destroyed && b->visible && b->loaded) drawn = b;
    if (!drawn) return false;
    Log::info("ads: banner clicked (" + drawn->response + ")");
    std::string link = drawn->link;  // the handler may destroy the banner
    if (drawn->owner && drawn->owner->onAdClicked) drawn->owner->onAdClicked();
    if (!link.empty()) Application::openURL(link);
    return true;
}

bool clickInterstitialAction() {
    auto& st = adsState();
    if (!st.draw.interstitialShown) return false;
    Log::info("ads: interstitial clicked (" + st.draw.interstitialTitle + ")");
    if (!st.draw.interstitialLink.empty()) Application::openURL(st.draw.interstitialLink);
    return true;
}

AdsLayout adsLayout(const AdsDrawState& d, int width, int height, float dpi) {
    AdsLayout l;
    float w = static_cast<float>(width), h = static_cast<float>(height);
    float dp = (dpi > 0 ? dpi : 160) / 160;
    if (d.bannerVisible && d.bannerWidth > 0 && d.bannerHeight > 0) {
        // Never more than a tenth of the screen's height: a landscape window
        // with a phone's density would otherwise give it a fifth.
        float k = std::min({dp, w / static_cast<float>(d.bannerWidth), 0.1f * h / static_cast<float>(d.bannerHeight)});
        // At 1920x1080 and 480 dpi the three candidates for k are 3, 6 and 2.16, so the strip
        // becomes 691.2 by 108 pixels.
        float bw = static_cast<float>(d.bannerWidth) * k, bh = static_cast<float>(d.bannerHeight) * k;
        l.banner = {(w - bw) / 2, d.bannerPosition == Ads::AdPosition::Top ? h - bh : 0, bw, bh};
    }
    if (d.interstitialShown) {
        l.card = {0, 0, w, h};
        // A thumb-sized control, whatever the density says.
        float side = std::max(48 * dp, 0.11f * std::min(w, h));
        float margin = std::max(12 * dp, 0.03f * std::min(w, h));
        l.close = {w - margin - side, h - margin - side, side, side};
        // Narrower on a wide screen, clear of the close control.
        float pw = std::min(w * 0.84f, h * 1.15f), ph = std::min(h * 0.46f, pw * 1.05f);
        l.panel = {(w - pw) / 2, (h - ph) / 2, pw, ph};
        // The height is 44 dp held between 15 and 20 percent of the panel's. For 1280x720 at 160
        // dpi the panel is 828 by 331.2, so 15 percent, 49.68, exceeds 44 and is used.
        float aw = pw * 0.62f, ah = std::max(ph * 0.15f, std::min(44 * dp, ph * 0.2f));
        l.action = {(w - aw) / 2, l.panel.y + ph * 0.07f, aw, ah};
    }
    return l;
}

namespace Ads {

void initialize(std::function<void()> onComplete) {
    Log::info("ads: initialising (house ads)");
    // The flag is set before the callback runs, so the callback already sees the layer as
    // initialized; neither happens inside this call.
    complete([cb = std::move(onComplete)] {
        services().ads->initialized = true;
        if (cb) cb();
    });
}

BannerView::BannerView(std::string adUnitId, AdPosition position) : impl(std::make_shared<Impl>()) {
    auto& st = services().ads;
    impl->state = st;
    impl->owner = this;
    impl->adUnitId = std::move(adUnitId);
    impl->position = position;
    impl->id = st->nextAd++;
    st->banners.push_back(impl);
    st->mostLiveBanners = std::max(st->mostLiveBanners, ++st->liveBanners);
    Log::info("ads: banner view created for " + impl->adUnitId);
}

BannerView::~BannerView() {
    if (!impl) return;
    // A completion that still holds the Impl then finds no owner and raises no event on the dead
    // view.
    if (impl->owner == this) impl->owner = nullptr;
    // The weak entry in banners does not count, so 1 means that nobody else holds the Impl. A view
    // already destroyed is skipped, as destroy() has lowered liveBanners.
    if (impl.use_count() == 1 && !impl->destroyed) {
        // The Impl is still alive during the refresh below, so its weak entry can be locked; the
        // flags are what keep it from being drawn.
        impl->destroyed = true;
        --impl->state->liveBanners;
        impl->visible = false;
        refreshBannerDraw(*impl->state);
    }
}

void BannerView::loadAd(const AdRequest&) {
    if (impl->destroyed) {
        Log::warn("ads: load on a destroyed banner view");
        return;
    }
    Log::info("ads: banner load requested for " + impl->adUnitId);
    auto& st = *services().ads;
    // Outcome and ad are fixed at the request, so changing the hooks or the rotation before
    // completion does not affect this load.
    bool fail = st.failLoads;
    std::string why = st.failMessage;
    ContentLibrary::HouseAd ad = st.houseAd();
    std::weak_ptr<Impl> weak = impl;
    complete([weak, fail, why, ad] {
        auto b = weak.lock();
        if (!b || b->destroyed) return;  // gone before its ad came
        if (fail) {
            Log::info("ads: banner failed to load: " + why);
            if (b->owner && b->owner->onAdFailedToLoad) b->owner->onAdFailedToLoad(AdError{why});
            return;
        }
        b->loaded = true;
        // A successful load shows the banner without a call to show().
        b->visible = true;
        b->response = "house ad: " + ad.text();
        b->link = ad.storeLink;
        refreshBannerDraw(*b->state);
        Log::info("ads: banner loaded (" + b->response + ")");
        if (b->owner && b->owner->onAdLoaded) b->owner->onAdLoaded();
        // The owner is tested again because the first handler may have deleted the view.
        if (b->owner && b->owner->onAdImpressionRecorded) b->owner->onAdImpressionRecorded();
    });
}

void BannerView::show() {
    if (impl->destroyed) return;
    impl->visible = true;
    refreshBannerDraw(*impl->state);
    Log::info("ads: banner shown");
}

void BannerView::hide() {
    if (impl->destroyed) return;
    impl->visible = false;
    refreshBannerDraw(*impl->state);
    Log::info("ads: banner hidden");
}

void BannerView::destroy() {
    if (impl->destroyed) return;
    // The early return above makes a second call do nothing, so liveBanners falls once per view.
    impl->destroyed = true;
    impl->visible = false;
    --impl->state->liveBanners;
    refreshBannerDraw(*impl->state);
    Log::info("ads: banner destroyed");
}

bool BannerView::destroyed() const { return impl->destroyed; }
bool BannerView::visible() const { return impl->visible && impl->loaded && !impl->destroyed; }
ResponseInfo BannerView::responseInfo() const { return {impl->response}; }
const std::string& BannerView::adUnitId() const { return impl->adUnitId; }

void InterstitialAd::load(const std::string& adUnitId, const AdRequest&,
                          std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> completion) {
    auto& st = *services().ads;
    Log::info("ads: interstitial load requested for " + adUnitId);
    bool fail = st.failLoads;
    std::string why = st.failMessage;
    ContentLibrary::HouseAd house = st.houseAd();
    // Advances on every request, failing ones included, so the rotation does not depend on the
    // outcome.
    st.nextAd++;
    complete([adUnitId, fail, why, house, completion = std::move(completion)] {
        if (fail) {
            Log::info("ads: interstitial failed to load: " + why);
            if (completion) completion(nullptr, AdError{why});
            return;
        }
        auto ad = std::make_shared<InterstitialAd>();
        ad->impl = std::make_shared<Impl>();
        ad->impl->adUnitId = adUnitId;
        ad->impl->response = "house ad: " + house.text();
        ad->impl->title = house.game;
        ad->impl->text = house.line;
        ad->impl->link = house.storeLink;
        Log::info("ads: interstitial loaded (" + ad->impl->response + ")");
        if (completion) completion(ad, std::nullopt);
    });
}

// False for an ad that load() did not fill, and after its one showing, since shown is never
// cleared.
bool InterstitialAd::canShowAd() const { return impl && !impl->shown; }

void InterstitialAd::show() {
    if (!canShowAd()) {
        Log::info("ads: interstitial cannot be shown");
        return;
    }
    impl->shown = true;
    auto& st = *services().ads;
    st.draw.interstitialShown = true;
    // The texts are copied, so the card stays drawable after the caller drops the ad. Showing
    // another ad while a card is up replaces its contents.
    st.draw.interstitialTitle = impl->title;
    st.draw.interstitialText = impl->text;
    st.draw.interstitialLink = impl->link;
    ++st.interstitialsShown;
    Log::info("ads: interstitial shown (" + impl->response + ")");
}

ResponseInfo InterstitialAd::responseInfo() const { return {impl ? impl->response : ""}; }

int liveBannerViews() { return services().ads->liveBanners; }

}  // namespace Ads
}  // namespace hv
