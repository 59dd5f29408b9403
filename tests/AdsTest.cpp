// Banners, interstitials and the paced showing.
#include <gtest/gtest.h>

#include <thread>

#include "TestGame.h"
#include "engine/services/AdsState.h"
#include "platform/Ads.h"
#include "services/BannerAdScript.h"
#include "services/IntersititalHider.h"
#include "services/InterstitialAdScript.h"
#include "tracker/SantaScriptCS.h"

using namespace hv;

namespace {
// Frames with real pauses until `done` holds (service threads need a moment).
template <class F>
bool frameUntil(test::TestGame& g, F done, int maxFrames = 500) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        g.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}
}  // namespace

TEST(PacedInterstitial, ShowsAtMostOnceAMinute) {
    struct Case {
        int64_t stamp;
        double now;
        bool haveAd, shows;
        int64_t stampAfter;
    } cases[] = {
        {0, 59, true, false, 0},     {0, 61, true, true, 61},  {-1, 59.5, true, true, 59},  // never shown: as if at -1 s
        {-1, 58.5, true, false, -1}, {0, 61, false, false, 0},                              // no ad in the slot: nothing, stamp kept
    };
    for (auto& c : cases) {
        test::TestGame g;
        g.start();
        auto& santa = SantaScriptCS::S();
        if (c.haveAd) {
            Ads::InterstitialAd::load("unit/1", Ads::AdRequest{}, [](std::shared_ptr<Ads::InterstitialAd> ad, std::optional<Ads::AdError>) {
                SantaScriptCS::S().interstitial = std::move(ad);
            });
            ASSERT_TRUE(frameUntil(g, [&] { return santa.interstitial != nullptr; }));
        }
        santa.timeSinceLastInterstitial = c.stamp;
        g.game->frame(c.now - g.game->time());
        ASSERT_DOUBLE_EQ(g.game->time(), c.now);
        IntersititalHider::pacedShowing();
        SCOPED_TRACE(std::to_string(c.stamp) + " at " + std::to_string(c.now));
        EXPECT_EQ(adsState().interstitialsShown, c.shows ? 1 : 0);
        EXPECT_EQ(santa.timeSinceLastInterstitial, c.stampAfter);
    }
}

TEST(PacedInterstitial, CountdownBackButtonShowsTheLoadedInterstitialThenWaits) {
    test::TestGame g;
    g.start();
    // The North Pole map loads an interstitial (and shows none on a first visit).
    ASSERT_EQ(g.run("load northpole"), "");
    ASSERT_TRUE(frameUntil(g, [] { return InterstitialAdScript::S().interstitial != nullptr; }));
    EXPECT_EQ(adsState().interstitialsShown, 0);
    ASSERT_EQ(g.run("load countdown"), "");
    g.game->frame(62);
    ASSERT_EQ(g.run("frames 2\ntap 160 1856\nframes 2"), "");
    EXPECT_EQ(g.game->activeSceneName(), "main");
    EXPECT_EQ(adsState().interstitialsShown, 1);
    EXPECT_EQ(SantaScriptCS::S().timeSinceLastInterstitial, static_cast<int64_t>(g.game->time()));
    closeInterstitial();  // the card takes every tap while it is shown
    // Within the minute the way home shows nothing.
    ASSERT_EQ(g.run("load northpole\nframes 5\nload countdown\nframes 2"), "");
    int shown = adsState().interstitialsShown;
    ASSERT_EQ(g.run("tap 160 1856\nframes 2"), "");
    EXPECT_EQ(g.game->activeSceneName(), "main");
    EXPECT_EQ(adsState().interstitialsShown, shown);
}

TEST(Banner, OneBannerViewAtATimeAcrossScenes) {
    test::TestGame g;
    g.start();
    int most = 0;
    auto run = [&](const std::string& script) {
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);) {
            ASSERT_EQ(g.run(line), "");
            for (int i = 0; i < 5; ++i) {
                g.frames(1);
                most = std::max(most, Ads::liveBannerViews());
            }
        }
    };
    run("load countdown");
    std::shared_ptr<Ads::BannerView> first = BannerAdScript::S().bannerView;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->visible());
    run("load countdown");
    EXPECT_TRUE(first->destroyed());  // the second visit destroyed the first banner before making its own
    std::shared_ptr<Ads::BannerView> second = BannerAdScript::S().bannerView;
    ASSERT_NE(second, first);
    EXPECT_TRUE(second->visible());
    run("load main");
    EXPECT_FALSE(second->visible());  // hidden, not destroyed, on leaving
    EXPECT_FALSE(second->destroyed());
    EXPECT_EQ(Ads::liveBannerViews(), 1);
    run("load one");
    EXPECT_TRUE(second->destroyed());
    EXPECT_TRUE(BannerAdScript::S().bannerView->visible());
    EXPECT_EQ(most, 1);
}

TEST(Interstitial, CompletionFromAnotherThreadFillsTheSlotOnTheMainLoop) {
    test::TestGame g;
    g.start();
    adsState().completeOnThread = true;
    ASSERT_EQ(g.run("load northpole"), "");
    ASSERT_TRUE(frameUntil(g, [] { return InterstitialAdScript::S().interstitial != nullptr; }));
    std::shared_ptr<Ads::InterstitialAd> loaded = InterstitialAdScript::S().interstitial;
    EXPECT_EQ(adsState().interstitialsShown, 0);

    // The next visit shows the one loaded before, then a failed load keeps the slot.
    adsState().failLoads = true;
    ASSERT_EQ(g.run("load main\nload northpole"), "");
    EXPECT_EQ(adsState().interstitialsShown, 1);
    for (int i = 0; i < 50; ++i) {
        g.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(InterstitialAdScript::S().interstitial, loaded);
    Json log = g.dump()["log"];
    EXPECT_NE(log.dump().find("Interstitial ad failed to load an ad with error : No fill"), std::string::npos);
}
