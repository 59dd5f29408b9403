#pragma once
// The interstitial shown at most once a minute: the slot Santa's screens load
// into and when one was last shown. Shared by the map screens, which start the
// clock, and the buttons on the way out, which show it.
#include <cstdint>
#include <memory>

#include "platform/Ads.h"
#include "platform/Statics.h"

namespace hv {

struct InterstitialPacing {
    std::shared_ptr<Ads::InterstitialAd> interstitial;
    int64_t timeSinceLastInterstitial = -1;  // game seconds; -1 until a map screen starts
};

inline InterstitialPacing& interstitialPacing() { return statics<InterstitialPacing>(); }

}  // namespace hv
