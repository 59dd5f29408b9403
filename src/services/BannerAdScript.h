#pragma once
// A fresh banner at the bottom of the screen for its scene; the previous
// banner is destroyed first, so there is never more than one.
#include <memory>
#include <string>

#include "platform/Ads.h"
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class BannerAdScript : public Component {
public:
    struct Statics {
        std::shared_ptr<Ads::BannerView> bannerView;
    };
    static Statics& S() { return statics<Statics>(); }

    std::string adUnitId;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void DestroyBannerView();

    static void describe(ClassBuilder<BannerAdScript>& c);

private:
    void RequestBanner();
    void ListenToAdEvents();
};

}  // namespace hv
