#pragma once
// Loads an interstitial and shows the one loaded earlier, if it can be shown.
#include <memory>
#include <string>

#include "platform/Ads.h"
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class InterstitialAdScript : public Component {
public:
    struct Statics {
        std::shared_ptr<Ads::InterstitialAd> interstitial;
    };
    static Statics& S() { return statics<Statics>(); }

    void start() override;
    void showInterstitial();
    void interstitial_OnAdClosed(const void* sender, const std::string& args);

    static void describe(ClassBuilder<InterstitialAdScript>& c);

private:
    void RequestInterstitial();
};

}  // namespace hv
