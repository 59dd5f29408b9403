// House ads, the notice and the clipboard in the window (offscreen driver).
#ifdef HV_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <cstdlib>

#include "DesktopTestSupport.h"
#include "TestGame.h"
#include "backend/desktop/DesktopSession.h"
#include "engine/services/AdsState.h"
#include "engine/services/DesktopRequests.h"
#include "engine/services/Services.h"
#include "platform/Ads.h"

namespace hv {
namespace {

// Runs a real desktop session whose frames advance only when a test asks, each by a fixed 1/60 s,
// so waits are counted in frames rather than wall time.
class DesktopHouseAds : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept as a member because capture writes its pictures into this data directory.
        cl = desktoptest::offscreenWindowOptions();
        session = std::make_unique<DesktopSession>(cl, SessionOptions{.vsync = false, .scripted = false});
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame(1.0 / 60.0);
    }
    void click(Vec2 screen) {  // a real left click, window y down
        // Press and release each get their own frame, so the game sees the button held before it
        // sees it let go.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(screen.x);
            // Callers pass points with y up, as the layout gives them; on a 960 high screen, y 100
            // becomes window y 860.
            e.button.y = session->game().screen().height - static_cast<int>(screen.y);
            e.button.windowID = SDL_GetWindowID(session->window());
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            frames(1);
        }
        // One more frame lets whatever the release set off take effect before the test looks.
        frames(1);
    }
    desktoptest::Image capture(const std::string& name) {
        desktoptest::Image img;
        std::string file = cl.game.dataDir + "/" + name;
        // An empty string means the frame was saved; otherwise the text is reported as the
        // failure.
        EXPECT_EQ(session->backend().saveFrame(session->game(), file, 1), "");
        EXPECT_TRUE(img.load(file));
        return img;
    }
    // A screen rect (origin bottom-left) as an image rect (top-left, y down).
    Rect down(const Rect& r) { return {r.x, static_cast<float>(session->game().screen().height) - r.y - r.height, r.width, r.height}; }
    // Computed afresh from the current draw state, so call it again after an ad appears or goes.
    AdsLayout layout() {
        auto& g = session->game();
        return adsLayout(g.services().ads->draw, g.screen().width, g.screen().height, g.screen().dpi);
    }
    CommandLine cl;
    std::unique_ptr<DesktopSession> session;
};

float brightness(Color c) { return (c.r + c.g + c.b) / 3; }
// Sums the channel differences of the left and right halves: (0.8, 0.1, 0.1) against (0.1, 0.6,
// 0.1) gives 1.2, one flat colour gives 0. A picture with matching halves also gives 0.
float spread(const desktoptest::Image& img, const Rect& r) {  // how far the strip's halves differ: it is not one flat fill
    Color a = img.mean({r.x, r.y, r.width / 2, r.height}), b = img.mean({r.x + r.width / 2, r.y, r.width / 2, r.height});
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(DesktopHouseAds, BannerCardNoticeAndClipboard) {
    Game& g = session->game();
    g.requestLoad("countdown");
    // Waits at most 30 frames, half a second of game time, and stops as soon as the banner is up.
    for (int i = 0; i < 30 && !g.services().ads->draw.bannerVisible; ++i) frames(1);
    ASSERT_TRUE(g.services().ads->draw.bannerVisible);
    frames(2);
    Rect strip = layout().banner;
    desktoptest::Image withBanner = capture("banner.png");
    Color s = withBanner.mean(down(strip));
    // Grey or white has r + g equal to 2b and blue has less, so neither passes.
    EXPECT_GT(s.r + s.g, 2 * s.b) << "a red and green strip, not the snow or sky";
    EXPECT_GT(spread(withBanner, down(strip)), 0.2f);

    // The clipboard request is taken once; the notice shows while it lasts.
    auto& req = *g.services().desktop;
    // The next frame hands this text to the system clipboard and clears the request, which the
    // checks below confirm.
    req.clipboard = "Frostjig\nDownload Frostjig";
    req.notice = "Copied to the clipboard";
    req.noticeUntil = g.realtime() + 3;
    // Screen y grows upwards here, so adding the strip's height gives the area directly above it.
    Rect above{strip.x, strip.y + strip.height, strip.width, static_cast<float>(g.screen().height) * 0.15f};
    Color before = withBanner.mean(down(above));
    frames(1);
    EXPECT_FALSE(req.clipboard);
    // SDL returns a copy that the caller must release with SDL_free.
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "Frostjig\nDownload Frostjig");
    SDL_free(copied);
    Color toast = capture("notice.png").mean(down(above));
    EXPECT_GT(std::abs(brightness(toast) - brightness(before)), 0.05f) << "the toast sits just above the strip";
    // Moving the deadline to now ends the notice at once, without running three seconds of frames.
    req.noticeUntil = g.realtime();
    frames(1);
    Color gone = capture("after.png").mean(down(above));
    EXPECT_NEAR(brightness(gone), brightness(before), 0.02f);

    // The card covers everything; a real click on its close control closes it.
    std::shared_ptr<Ads::InterstitialAd> ad;
    Ads::InterstitialAd::load("unit/1", Ads::AdRequest{},
                              [&](std::shared_ptr<Ads::InterstitialAd> a, std::optional<Ads::AdError>) { ad = std::move(a); });
    // The callback fills ad through a reference, possibly some frames after load, so frames run
    // until it arrives.
    for (int i = 0; i < 30 && !ad; ++i) frames(1);
    ASSERT_TRUE(ad);
    ad->show();
    frames(1);
    // Taken after the card is shown; its close and action rects serve both the colour samples and
    // the clicks below.
    AdsLayout l = layout();
    desktoptest::Image card = capture("card.png");
    EXPECT_LT(spread(card, down(strip)), 0.1f) << "the strip is under the card";
    Rect c = down(l.close);
    // The middle fifth of the control, where the strokes of the cross meet; the ring sample lies
    // left of centre, between the strokes.
    Color cross = card.mean({c.x + c.width * 0.4f, c.y + c.height * 0.4f, c.width * 0.2f, c.height * 0.2f});
    Color ring = card.mean({c.x + c.width * 0.2f, c.y + c.height * 0.45f, c.width * 0.1f, c.height * 0.1f});
    EXPECT_GT(brightness(cross), brightness(ring) + 0.3f) << "a white cross in the close control";
    // The call to action: a gold button on the card; a real click opens the game's store page.
    Color action = card.mean(
        down({l.action.x + l.action.width * 0.02f, l.action.y + l.action.height * 0.3f, l.action.width * 0.05f, l.action.height * 0.4f}));
    EXPECT_GT(action.r, action.b + 0.4f) << "gold";
    std::string link = g.services().ads->draw.interstitialLink;
    EXPECT_NE(link.find("play.google.com"), std::string::npos) << link;
    click({l.action.x + l.action.width / 2, l.action.y + l.action.height / 2});
    // Comparing with a one-element list also proves that the click opened the link once, not
    // twice.
    EXPECT_EQ(g.recorder().links, std::vector<nlohmann::json>{link});
    click({l.close.x + l.close.width / 2, l.close.y + l.close.height / 2});
    EXPECT_FALSE(g.services().ads->draw.interstitialShown);
    EXPECT_EQ(g.activeSceneName(), "countdown");
    // The halves differ again as they did at first, so the banner is back in view once the card
    // has gone.
    EXPECT_GT(spread(capture("closed.png"), down(strip)), 0.2f);
}

}  // namespace
}  // namespace hv
#endif
