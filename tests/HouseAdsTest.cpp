// House ads on the screen: where the banner strip and the card sit, and that
// they take the pointer from the controls underneath.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "TestGame.h"
#include "engine/ContentLibrary.h"
#include "engine/services/AdsState.h"
#include "platform/Ads.h"
#include "services/BannerAdScript.h"

using namespace hv;

namespace {

template <class F>
bool frameUntil(test::TestGame& g, F done, int maxFrames = 500) {
    for (int i = 0; i < maxFrames && !done(); ++i) g.frames(1);
    return done();
}

std::string tap(Vec2 p) { return "tap " + std::to_string(p.x) + " " + std::to_string(p.y); }

AdsLayout layout(test::TestGame& g) {
    auto& s = g.game->screen();
    return adsLayout(adsState().draw, s.width, s.height, s.dpi);
}

int bannerClicks(test::TestGame& g) {
    int n = 0;
    nlohmann::json d = g.dump();
    for (auto& line : d["log"]) n += line.dump().find("Banner view was clicked.") != std::string::npos;
    return n;
}

}  // namespace

TEST(HouseAdsLayout, StandardBannerCentredAtItsEdge) {
    struct Case {
        int width, height;
        float dpi;
        Ads::AdPosition position;
        Rect banner;
    } cases[] = {
        {1080, 1920, 420, Ads::AdPosition::Bottom, {120, 0, 840, 131.25f}},  // 2.625 px a dp
        {1080, 1920, 160, Ads::AdPosition::Top, {380, 1870, 320, 50}},
        {540, 960, 0, Ads::AdPosition::Bottom, {110, 0, 320, 50}},       // no density reported: 1 px a dp
        {300, 500, 480, Ads::AdPosition::Bottom, {0, 0, 300, 46.875f}},  // too wide: shrunk to the width
        // A landscape window at a phone's density: at most a tenth of the height (it took 840 x 131 of 720).
        {1280, 720, 420, Ads::AdPosition::Bottom, {409.6f, 0, 460.8f, 72}},
    };
    for (auto& c : cases) {
        AdsDrawState d;
        d.bannerVisible = true;
        d.bannerPosition = c.position;
        AdsLayout l = adsLayout(d, c.width, c.height, c.dpi);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.dpi));
        EXPECT_FLOAT_EQ(l.banner.x, c.banner.x);
        EXPECT_FLOAT_EQ(l.banner.y, c.banner.y);
        EXPECT_FLOAT_EQ(l.banner.width, c.banner.width);
        EXPECT_FLOAT_EQ(l.banner.height, c.banner.height);
        EXPECT_EQ(l.card.width, 0);  // no card shown
    }
    AdsDrawState d;
    d.interstitialShown = true;
    AdsLayout l = adsLayout(d, 1080, 1920, 420);
    EXPECT_EQ(l.banner.width, 0);
    EXPECT_FLOAT_EQ(l.card.width, 1080);
    EXPECT_FLOAT_EQ(l.card.height, 1920);
    // The close control: in the top-right corner, inside the screen, big enough for a thumb.
    EXPECT_GT(l.close.x, 1080 / 2.0f);
    EXPECT_GT(l.close.y, 1920 / 2.0f);
    EXPECT_LE(l.close.x + l.close.width, 1080);
    EXPECT_LE(l.close.y + l.close.height, 1920);
    EXPECT_GE(l.close.width, 48 * 420 / 160.0f);
}

// A retained button (the North Pole map's back) and a GUI button (the
// countdown's back) under a shown card: taps do nothing until the card closes.
TEST(HouseAdsPointer, ShownCardTakesEveryPressUntilItsCloseControl) {
    struct Case {
        const char* scene;
        bool retained;
    } cases[] = {{"northpole", true}, {"countdown", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        test::TestGame g;
        g.start();
        ASSERT_EQ(g.run(std::string("load ") + c.scene + "\nframes 2"), "");
        Vec2 button(160, 1856);
        if (c.retained) {
            GameObject* back = g.find("Canvas/BackButton");
            ASSERT_TRUE(back);
            back->setActive(true);  // shown after the fly-in; not waited for here
            button = back->ui()->screenRect().center();
        }
        std::shared_ptr<Ads::InterstitialAd> ad;
        Ads::InterstitialAd::load("unit/1", Ads::AdRequest{},
                                  [&](std::shared_ptr<Ads::InterstitialAd> a, std::optional<Ads::AdError>) { ad = std::move(a); });
        ASSERT_TRUE(frameUntil(g, [&] { return ad != nullptr; }));
        ad->show();
        ASSERT_TRUE(adsState().draw.interstitialShown);
        AdsLayout l = layout(g);
        ASSERT_FALSE(l.close.contains(button));

        ASSERT_EQ(g.run(tap(button) + "\n" + tap(l.card.center())), "");
        EXPECT_EQ(g.game->activeSceneName(), c.scene);
        EXPECT_TRUE(adsState().draw.interstitialShown);
        // A press begun on the close control and let go elsewhere is no tap on it.
        ASSERT_EQ(g.run("mouse down " + std::to_string(l.close.center().x) + " " + std::to_string(l.close.center().y) +
                        "\nframes 1\nmouse up " + std::to_string(button.x) + " " + std::to_string(button.y) + "\nframes 2"),
                  "");
        EXPECT_TRUE(adsState().draw.interstitialShown);
        EXPECT_EQ(g.game->activeSceneName(), c.scene);

        ASSERT_EQ(g.run(tap(l.close.center())), "");
        EXPECT_FALSE(adsState().draw.interstitialShown);
        EXPECT_EQ(g.game->activeSceneName(), c.scene);
        ASSERT_EQ(g.run(tap(button) + "\nframes 2"), "");  // the same tap now reaches the button
        EXPECT_EQ(g.game->activeSceneName(), "main");
    }
}

TEST(HouseAdsPointer, TapOnTheBannerStripIsTheBannersClickNotTheButtonBelow) {
    test::TestGame g;
    g.start();
    ASSERT_EQ(g.run("load northpole"), "");
    ASSERT_TRUE(frameUntil(g, [] { return adsState().draw.bannerVisible; }));
    GameObject* back = g.find("Canvas/BackButton");
    ASSERT_TRUE(back);
    back->setActive(true);
    back->ui()->rect.offset = {0, 60};  // moved under the strip, and wider than it
    back->ui()->rect.size = {1000, 130};
    Rect strip = layout(g).banner;
    Vec2 on = strip.center(), beside(strip.x - 10, on.y);
    ASSERT_TRUE(back->ui()->screenRect().contains(on));
    ASSERT_TRUE(back->ui()->screenRect().contains(beside));
    bannerClicks(g);  // drains the log

    ASSERT_EQ(g.run(tap(on)), "");
    EXPECT_EQ(bannerClicks(g), 1);
    EXPECT_EQ(g.game->activeSceneName(), "northpole");
    // Beside the strip the button answers as usual.
    ASSERT_EQ(g.run(tap(beside) + "\nframes 2"), "");
    EXPECT_EQ(bannerClicks(g), 0);
    EXPECT_EQ(g.game->activeSceneName(), "main");
}

namespace {
std::string storeLinkOf(const std::string& shownText) {
    for (auto& ad : ContentLibrary::houseAds())
        if (shownText.find(ad.game) != std::string::npos) return ad.storeLink;
    return "";
}
std::vector<std::string> links(test::TestGame& g) { return g.dump()["links"].get<std::vector<std::string>>(); }
}  // namespace

// Every scene in turn, twice round so that the ads take their turns: the
// banners and the cards shown promote the maker's other games, never this one.
TEST(HouseAds, NoAdShownInAnySceneNamesThisGame) {
    test::TestGame g;
    g.start();
    std::set<std::string> shown;
    for (int round = 0; round < 2; ++round)
        for (const std::string& scene : g.game->sceneList()) {
            SCOPED_TRACE(scene);
            ASSERT_EQ(g.run("load " + scene + "\nframes 3"), "");
            auto& d = adsState().draw;
            if (d.bannerVisible) shown.insert(d.bannerText);
            // A card loaded and shown here, as the scenes' interstitials are.
            std::shared_ptr<Ads::InterstitialAd> ad;
            Ads::InterstitialAd::load("unit/1", Ads::AdRequest{},
                                      [&](std::shared_ptr<Ads::InterstitialAd> a, std::optional<Ads::AdError>) { ad = std::move(a); });
            ASSERT_TRUE(frameUntil(g, [&] { return ad != nullptr; }));
            ad->show();
            shown.insert(d.interstitialTitle + ": " + d.interstitialText);
            closeInterstitial();
        }
    std::string all;
    for (auto& s : shown) all += s + "\n";
    EXPECT_EQ(all.find("Hollyvane"), std::string::npos) << all;
    EXPECT_NE(all.find("house ad: "), std::string::npos) << "banners were shown\n" << all;
    for (const char* game : {"Frostjig", "Pinewhirl"}) EXPECT_NE(all.find(game), std::string::npos) << game << "\n" << all;
}

// A tap on the banner strip or on the card's call to action opens the
// advertised game's store page, as a link; the rest of the card opens nothing.
TEST(HouseAds, ATapOnTheAdOpensTheAdvertisedGamesStorePage) {
    test::TestGame g;
    g.start();
    ASSERT_EQ(g.run("load northpole"), "");
    ASSERT_TRUE(frameUntil(g, [] { return adsState().draw.bannerVisible; }));
    std::string banner = adsState().draw.bannerText;
    ASSERT_FALSE(storeLinkOf(banner).empty()) << banner;
    ASSERT_EQ(g.run(tap(layout(g).banner.center())), "");
    EXPECT_EQ(links(g), std::vector<std::string>{storeLinkOf(banner)});

    std::shared_ptr<Ads::InterstitialAd> ad;
    Ads::InterstitialAd::load("unit/1", Ads::AdRequest{},
                              [&](std::shared_ptr<Ads::InterstitialAd> a, std::optional<Ads::AdError>) { ad = std::move(a); });
    ASSERT_TRUE(frameUntil(g, [&] { return ad != nullptr; }));
    ad->show();
    std::string card = adsState().draw.interstitialTitle;
    AdsLayout l = layout(g);
    ASSERT_GT(l.action.width, 0);
    EXPECT_TRUE(l.panel.contains(l.action.center())) << "the call to action sits on the card's panel";
    ASSERT_EQ(g.run(tap(l.panel.center()) + "\n" + tap({l.card.x + 5, l.card.y + 5})), "");
    EXPECT_EQ(links(g).size(), 1u) << "the rest of the card opens nothing";
    ASSERT_EQ(g.run(tap(l.action.center())), "");
    EXPECT_EQ(links(g), (std::vector<std::string>{storeLinkOf(banner), storeLinkOf(card)}));
    EXPECT_NE(storeLinkOf(card), storeLinkOf(banner)) << "the card shows the next game in turn";
    EXPECT_TRUE(adsState().draw.interstitialShown) << "the card stays until it is closed";
}
