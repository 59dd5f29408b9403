#pragma once
// The desktop ad layer: house ads for the maker's games, never a network.
// What a window backend should draw is kept here (the visible banner strip and
// the interstitial card); tests make loads fail and deliver completions from
// another thread through the hooks below.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ContentLibrary.h"
#include "platform/Ads.h"
#include "platform/Math.h"

namespace hv {

class MainThreadQueue;

struct AdsDrawState {
    bool bannerVisible = false;
    Ads::AdPosition bannerPosition = Ads::AdPosition::Bottom;
    int bannerWidth = 320, bannerHeight = 50;  // the standard banner, in density-independent pixels
    std::string bannerText;
    std::string bannerLink;  // the advertised game's store page
    bool interstitialShown = false;
    std::string interstitialTitle, interstitialText, interstitialLink;
};

struct AdsState {
    bool initialized = false;
    int liveBanners = 0;
    int mostLiveBanners = 0;  // high-water mark, for tests
    uint64_t nextAd = 1;
    // Test hooks.
    bool failLoads = false;
    std::string failMessage = "No fill";
    // Completions run on a service thread, then reach the main loop through the queue.
    bool completeOnThread = false;
    AdsDrawState draw;
    int interstitialsShown = 0;
    std::vector<std::weak_ptr<Ads::BannerView::Impl>> banners;  // the last visible one is drawn
    std::vector<std::thread> threads;                           // test completions, joined at the end
    // The pointer: what the current press began on (see AdsOverlay).
    enum class Press { None, Card, Close, Action, Banner } press = Press::None;
    ~AdsState();
    // The game's house ads (Content.h) in turn; empty when it has none.
    ContentLibrary::HouseAd houseAd();
};

// The ad state of the running game (for a window backend and tests).
AdsState& adsState();
// Closes the interstitial card (the desktop backend's close control).
void closeInterstitial();
// A click on the drawn banner strip: its clicked event, then the advertised
// game's store page opens as a link. False when no banner is drawn.
bool clickBanner();
// A tap on the card's call to action: the advertised game's store page opens
// (the card stays until it is closed). False when no card is shown.
bool clickInterstitialAction();

// Where the house ads sit on a screen of width x height pixels at dpi dots
// per inch, in screen pixels (origin bottom-left, as UI rects). The banner
// strip is the standard banner (dp are pixels at 160 dpi, shrunk to fit the
// width and to at most a tenth of the height), centred at the bottom or top edge; the card covers the screen, with
// its panel in the middle, the call to action in the panel's lower part and
// the close control in the top-right corner. Rects of what is not shown are
// empty.
struct AdsLayout {
    Rect banner, card, close, panel, action;
};
AdsLayout adsLayout(const AdsDrawState& draw, int width, int height, float dpi);

}  // namespace hv
