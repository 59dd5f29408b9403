#pragma once
// The advertising service: banners and interstitials. Completions and events
// may arrive on another thread; the layer hands them to the main loop before
// any of these callbacks runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hv::Ads {

struct AdRequest {};
struct AdError {
    std::string message;
};
struct ResponseInfo {
    std::string text;
};
enum class AdPosition { Bottom, Top };

void initialize(std::function<void()> onComplete);

class BannerView {
public:
    BannerView(std::string adUnitId, AdPosition position);  // the standard banner size
    ~BannerView();
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();
    bool destroyed() const;
    bool visible() const;
    ResponseInfo responseInfo() const;
    const std::string& adUnitId() const;

    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void(long value, const std::string& currencyCode)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;

    struct Impl;
    std::shared_ptr<Impl> impl;
};

class InterstitialAd {
public:
    static void load(const std::string& adUnitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> completion);
    bool canShowAd() const;
    void show();
    ResponseInfo responseInfo() const;

    struct Impl;
    std::shared_ptr<Impl> impl;
};

// How many banner views exist now (not destroyed).
int liveBannerViews();

}  // namespace hv::Ads
