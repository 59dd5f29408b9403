/*
 * Turns pointer frames into ad actions: a press is classified against the current layout, and its
 * release acts only if it ends on the same target while that is still shown. The press is kept in
 * AdsState between frames, so a release or a cancellation must reset it.
 */
#include "engine/services/AdsOverlay.h"

#include "engine/Game.h"
#include "engine/services/AdsState.h"
#include "engine/services/Services.h"

namespace hv {

bool AdsOverlay::takePointer(const PointerFrame& in) {
    auto& st = *game_.services().ads;
    Vec2 p = in.position;
    AdsLayout l = adsLayout(st.draw, game_.screen().width, game_.screen().height, game_.screen().dpi);
    using P = AdsState::Press;
    if (in.down) {
        if (st.draw.interstitialShown)
            st.press = l.close.contains(p) ? P::Close : (l.action.contains(p) ? P::Action : P::Card);
        else
            st.press = st.draw.bannerVisible && l.banner.contains(p) ? P::Banner : P::None;
    }
    // A card shown while a press was held also takes its release.
    bool took = st.press != P::None || (st.draw.interstitialShown && in.up);
    // The return value is settled before this block, since closing the card and resetting the
    // press would change what it reads.
    if (in.up) {
        if (st.press == P::Close && st.draw.interstitialShown && l.close.contains(p)) closeInterstitial();
        if (st.press == P::Action && st.draw.interstitialShown && l.action.contains(p)) clickInterstitialAction();
        if (st.press == P::Banner && st.draw.bannerVisible && !st.draw.interstitialShown && l.banner.contains(p)) clickBanner();
        st.press = P::None;
    }
    return took;
}

void AdsOverlay::pointerCancelled() { game_.services().ads->press = AdsState::Press::None; }

}  // namespace hv
