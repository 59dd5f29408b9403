// The device-service layers: location modes, the device identifier, push
// delivery across threads, the house-ad layer and the Android bridge.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TestGame.h"
#include "engine/MainThreadQueue.h"
#include "engine/services/AdsState.h"
#include "engine/services/DesktopRequests.h"
#include "engine/services/Location.h"
#include "engine/services/PushState.h"
#include "engine/services/Services.h"
#include "platform/Ads.h"
#include "platform/Android.h"
#include "platform/Device.h"
#include "platform/Location.h"
#include "platform/Push.h"
#include "platform/SceneManager.h"
#include "platform/Social.h"

using namespace hv;

namespace {

// Sets TZ for one scope and puts the old state back. The environment belongs to the whole process,
// so a zone left behind would leak into later tests. `had` keeps an unset variable apart from one
// that was set, so the destructor can unset it again instead of storing a blank value.
struct ScopedTz {
    std::string saved;
    bool had;
    explicit ScopedTz(const char* tz) {
        const char* s = std::getenv("TZ");
        had = s != nullptr;
        // The text is copied at once because the pointer from getenv may no longer be valid after
        // setenv changes the same variable.
        if (had) saved = s;
        setenv("TZ", tz, 1);
        // Makes the C library reread TZ now; changing the variable alone does not guarantee that
        // every time function notices.
        tzset();
    }
    ~ScopedTz() {
        if (had)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        // The library's zone state is refreshed after the restore too, otherwise it could go on
        // using the scope's zone.
        tzset();
    }
};

}  // namespace

TEST(Location, ModesFromTheSetting) {
    struct Case {
        const char* mode;
        // The status expected once 30 + 90 = 120 frames have run, which is two seconds at sixty
        // frames a second.
        LocationStatus after2s;
        // Cases that do not reach Running expect 0, 0, so a failed or pending start must not leave
        // a position behind.
        float lat, lng;
    };
    // Fixes the zone that the "timezone" mode looks up. Tokyo's table entry is in degrees, minutes
    // and seconds: 35 + 39/60 + 16/3600 = 35.6544 and 139 + 44/60 + 41/3600 = 139.7447.
    ScopedTz tz("Asia/Tokyo");
    const Case cases[] = {
        {"48.8566,2.3522", LocationStatus::Running, 48.8566f, 2.3522f},
        {"-33.9,151.2", LocationStatus::Running, -33.9f, 151.2f},
        {"timezone", LocationStatus::Running, 35.6544f, 139.7447f},  // zone1970.tab: +353916+1394441
        {"failed", LocationStatus::Failed, 0, 0},
        {"initializing", LocationStatus::Initializing, 0, 0},
        {"91,0", LocationStatus::Failed, 0, 0},
        {"1,2,3", LocationStatus::Failed, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A new game for each mode, with the setting written before start(), so no location state
        // carries over from the case before.
        test::TestGame g;
        g.opts.settings["location"] = c.mode;
        g.start();
        // Starting the game must not start location by itself; that takes an explicit
        // Location::start().
        EXPECT_EQ(Location::status(), LocationStatus::Stopped);
        Location::start();
        // Even a mode that ends in Failed goes through Initializing first, so callers can't expect
        // an error straight from start().
        EXPECT_EQ(Location::status(), LocationStatus::Initializing);
        g.frames(30);
        EXPECT_EQ(Location::status(), LocationStatus::Initializing);  // half a second in
        g.frames(90);
        EXPECT_EQ(Location::status(), c.after2s);
        LocationInfo info = Location::lastData();
        EXPECT_NEAR(info.latitude, c.lat, 0.01f);
        EXPECT_NEAR(info.longitude, c.lng, 0.01f);
        Location::stop();
        EXPECT_EQ(Location::status(), LocationStatus::Stopped);
    }
}

TEST(Location, TimeZonePositions) {
    // Backward links resolve to their zone; unknown zones give nothing.
    auto kolkata = zonePosition("Asia/Calcutta");
    ASSERT_TRUE(kolkata);
    EXPECT_NEAR(kolkata->latitude, 22.53, 0.01);
    EXPECT_NEAR(kolkata->longitude, 88.37, 0.01);
    auto sp = zonePosition("America/Sao_Paulo");
    ASSERT_TRUE(sp);
    // A southern zone, so the sign has to apply to the minutes as well: -(23 + 32/60) = -23.53,
    // not -22.47.
    EXPECT_NEAR(sp->latitude, -23.53, 0.01);
    EXPECT_FALSE(zonePosition("Etc/UTC"));
    // A name that climbs out of the zone folder gives nothing, just like an unknown zone.
    EXPECT_FALSE(zonePosition("../../etc/passwd"));
    {
        // POSIX allows a colon before the zone in TZ; the reported name has to come back without
        // it or the table lookup would miss.
        ScopedTz tz(":Europe/Paris");
        EXPECT_EQ(systemZoneName(), "Europe/Paris");
        EXPECT_NEAR(approximatePosition().latitude, 48.87, 0.01);
    }
    {
        ScopedTz tz("UTC");  // no coordinates: the Greenwich meridian
        auto p = approximatePosition();
        EXPECT_NEAR(p.longitude, 0, 0.01);
        EXPECT_NEAR(p.latitude, 51.48, 0.01);
    }
}

TEST(Device, IdentifierIsStableInItsDataFolderAndSettingsOverride) {
    // The blocks below share this folder and run in order: the first creates the id, the second
    // finds it, and a later one damages it.
    std::string dir = test::freshDir();
    std::string first;
    {
        test::TestGame g("", 1, dir);
        g.start();
        first = Device::uniqueIdentifier();
        EXPECT_EQ(first.size(), 32u);
        // The id is 32 lowercase hexadecimal digits; find_first_not_of gives npos when no other
        // character occurs.
        EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_FALSE(Device::name().empty());
        EXPECT_FALSE(Device::model().empty());
    }
    {
        test::TestGame g("", 99, dir);  // another seed, same folder: the kept id
        g.start();
        EXPECT_EQ(Device::uniqueIdentifier(), first);
    }
    // The file's first line is the bare id, which is what later runs read back.
    std::string kept;
    std::getline(std::ifstream(dir + "/device-id"), kept);
    EXPECT_EQ(kept, first);
    {
        // The same seed as the block above but no folder given. The id differs, so it was the
        // folder and not the seed that kept it stable.
        test::TestGame g("", 99);  // a fresh folder makes a fresh id
        g.start();
        EXPECT_NE(Device::uniqueIdentifier(), first);
    }
    {
        // The temporary stream closes at the end of this statement, so the bad text is on disk
        // before the game starts.
        std::ofstream(dir + "/device-id") << "not an id\n";  // a damaged file is replaced
        test::TestGame g("", 7, dir);
        // An ampersand and an equals sign in these values must come through unchanged.
        g.opts.settings["device.name"] = "Elf & Co";
        g.opts.settings["device.model"] = "Sledge = 9";
        g.start();
        EXPECT_NE(Device::uniqueIdentifier(), "not an id");
        EXPECT_EQ(Device::uniqueIdentifier().size(), 32u);
        EXPECT_EQ(Device::name(), "Elf & Co");
        EXPECT_EQ(Device::model(), "Sledge = 9");
    }
    // The folder holds a usable id again after the repair, yet the setting wins. "fixed-id" also
    // shows that an id from the settings is not held to the 32-digit form.
    test::TestGame g("", 1, dir);
    g.opts.settings["device.id"] = "fixed-id";
    g.start();
    EXPECT_EQ(Device::uniqueIdentifier(), "fixed-id");
}

TEST(Device, SomethingOtherThanAFileAtTheIdLeavesItAloneAndDoesNotBlock) {
    // A pipe would block the open until a writer came; a folder cannot be read.
    for (const char* name : {"device-id", "device-id.tmp"}) {
        for (bool pipe : {true, false}) {
            std::string dir = test::freshDir();
            std::string at = dir + "/" + name;
            if (pipe)
                ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
            else
                std::filesystem::create_directory(at);
            test::TestGame g("", 1, dir);
            g.start();
            std::string id = Device::uniqueIdentifier();
            EXPECT_EQ(id.size(), 32u) << name;
            // The answer has to stay the same within a run even when the folder can't keep it.
            EXPECT_EQ(Device::uniqueIdentifier(), id) << "one id for the run";
            struct stat st {};
            // lstat looks at the entry without opening it, so this check can't block on the pipe,
            // and it would not follow a link put in its place.
            ASSERT_EQ(lstat(at.c_str(), &st), 0);
            EXPECT_EQ(pipe ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true) << name << " was moved";
        }
    }
}

TEST(Push, TokensReachHandlersOnTheMainLoopOnlyWhileSubscribed) {
    test::TestGame g;
    g.start();
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> tokens, senders;
    bool offMain = false;
    // Held through a unique_ptr so the test can end the subscription at a chosen moment with
    // reset(). The handler ORs into offMain, so one delivery on a wrong thread is not hidden by
    // later correct ones.
    auto sub = std::make_unique<Push::Subscription>(Push::onTokenReceived([&](const Push::TokenReceivedEventArgs& e) {
        offMain |= std::this_thread::get_id() != mainThread;
        tokens.push_back(e.token);
    }));
    auto msgs = std::make_unique<Push::Subscription>(
        Push::onMessageReceived([&](const Push::MessageReceivedEventArgs& e) { senders.push_back(e.from); }));
    EXPECT_TRUE(tokens.empty());  // never during the subscription itself
    g.frames(3);
    ASSERT_EQ(tokens.size(), 1u);  // the desktop client's own token, once
    EXPECT_FALSE(tokens[0].empty());
    // Another second of frames shows that the token is not sent again.
    g.frames(60);
    EXPECT_EQ(tokens.size(), 1u);
    EXPECT_TRUE(senders.empty());  // no message unless one is injected

    auto& s = g.game->services();
    // The thread holds the push state through a weak_ptr, so it does not keep it alive. Joining
    // before the checks means both posts are already in the queue, which makes the count before
    // and after the next frame certain.
    std::thread([q = s.queue, p = std::weak_ptr<PushState>(s.push)] {
        PushTesting::injectToken(q, p, "from:thread/1");
        PushTesting::injectMessage(q, p, "santa@northpole");
    }).join();
    EXPECT_EQ(tokens.size(), 1u);  // handed over, not yet run
    // One frame is enough to run what the other thread queued, the token and the message alike.
    g.frames(1);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1], "from:thread/1");
    EXPECT_EQ(senders, std::vector<std::string>{"santa@northpole"});
    EXPECT_FALSE(offMain);

    // Posted while subscribed, drained after the subscription went: never run.
    std::thread([q = s.queue, p = std::weak_ptr<PushState>(s.push)] { PushTesting::injectToken(q, p, "late"); }).join();
    // Ends the subscription between the post and the frame that drains it. The count stays at 2,
    // so the subscription is checked when the queued call runs and not just when it is posted.
    sub.reset();
    g.frames(2);
    EXPECT_EQ(tokens.size(), 2u);
}

TEST(Ads, FailedLoadsAndCompletionsFromAnotherThread) {
    test::TestGame g;
    g.start();
    // State shared by the ad layer: the test sets its flags to steer loads and reads `draw` to see
    // what would be on screen.
    auto& st = adsState();
    const auto mainThread = std::this_thread::get_id();

    st.failLoads = true;
    Ads::BannerView banner("house/1", Ads::AdPosition::Bottom);
    std::string failure;
    bool loaded = false;
    banner.onAdFailedToLoad = [&](const Ads::AdError& e) { failure = e.message; };
    banner.onAdLoaded = [&] { loaded = true; };
    banner.loadAd({});
    // The failure arrives through the frame loop, so frames must run before the handler's result
    // can be checked.
    g.frames(2);
    EXPECT_EQ(failure, "No fill");
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(banner.visible());
    EXPECT_FALSE(st.draw.bannerVisible);

    st.failLoads = false;
    // From here loads finish on another thread after an unknown real time, which is why the checks
    // below poll instead of counting a fixed number of frames.
    st.completeOnThread = true;
    std::shared_ptr<Ads::InterstitialAd> ad;
    std::optional<Ads::AdError> error;
    bool onMain = false, called = false;
    Ads::InterstitialAd::load("house/2", {}, [&](std::shared_ptr<Ads::InterstitialAd> a, std::optional<Ads::AdError> e) {
        called = true;
        onMain = std::this_thread::get_id() == mainThread;
        ad = a;
        error = e;
    });
    // The callback must not run inside load() itself; callers may still be setting up what it
    // uses.
    EXPECT_FALSE(called);
    // Frames deliver the completion and the short sleep gives the other thread real time to
    // produce it. After 200 rounds the loop gives up, so a lost callback fails the test instead of
    // hanging it.
    for (int i = 0; i < 200 && !called; ++i) {
        g.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(called);
    EXPECT_TRUE(onMain);
    // A successful load passes an ad and no error. This one is an ASSERT because the lines below
    // dereference the ad.
    ASSERT_TRUE(ad);
    EXPECT_FALSE(error);
    EXPECT_TRUE(ad->canShowAd());
    ad->show();
    EXPECT_TRUE(st.draw.interstitialShown);
    EXPECT_FALSE(ad->canShowAd());  // one showing per loaded ad
    // Closing clears the shown flag, but the ad stays used up: another showing needs another load.
    closeInterstitial();
    EXPECT_FALSE(st.draw.interstitialShown);

    // The same banner that failed earlier is loaded again with its handlers still attached, so a
    // failure does not end its use.
    banner.loadAd({});  // now from a thread, succeeding
    for (int i = 0; i < 200 && !loaded; ++i) {
        g.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(loaded);
    // A successful load makes the banner visible without a separate call to show it.
    EXPECT_TRUE(banner.visible());
    EXPECT_TRUE(st.draw.bannerVisible);
    EXPECT_FALSE(st.draw.bannerText.empty());
    int clicks = 0;
    banner.onAdClicked = [&] { ++clicks; };
    EXPECT_TRUE(clickBanner());
    banner.hide();
    // A hidden banner takes no click: the call returns false and the counter stays at 1.
    EXPECT_FALSE(clickBanner());
    EXPECT_EQ(clicks, 1);
}

TEST(Ads, BannerViewsAreCountedUntilDestroyed) {
    test::TestGame g;
    g.start();
    EXPECT_EQ(Ads::liveBannerViews(), 0);
    // Shared pointers let the test choose when a destructor runs, so destroy() and plain dropping
    // can be compared.
    auto first = std::make_shared<Ads::BannerView>("house/1", Ads::AdPosition::Bottom);
    bool lateLoad = false;
    first->onAdLoaded = [&] { lateLoad = true; };
    first->loadAd({});
    EXPECT_EQ(Ads::liveBannerViews(), 1);
    first->destroy();  // before its load completes
    EXPECT_EQ(Ads::liveBannerViews(), 0);
    auto second = std::make_shared<Ads::BannerView>("house/1", Ads::AdPosition::Bottom);
    EXPECT_EQ(Ads::liveBannerViews(), 1);
    // Gives the cancelled load time to finish; without these frames lateLoad would be false
    // whatever the code did.
    g.frames(2);
    EXPECT_FALSE(lateLoad);  // a destroyed banner gets no events
    first.reset();
    // `first` left the count at destroy(), so its destructor must not subtract again. A second
    // subtraction would give 0 here although `second` is alive.
    EXPECT_EQ(Ads::liveBannerViews(), 1);
    second->hide();
    EXPECT_EQ(Ads::liveBannerViews(), 1);  // hidden is still alive
    second.reset();                        // dropped without destroy(): gone all the same
    EXPECT_EQ(Ads::liveBannerViews(), 0);
}

TEST(Ads, EnteringABannerSceneTwiceKeepsOneBannerView) {
    test::TestGame g;
    g.start();
    // The second visit is the real test: it has to reuse the banner left from the first.
    for (int visit = 0; visit < 2; ++visit) {
        SceneManager::loadScene("countdown");
        g.frames(3);
        EXPECT_EQ(Ads::liveBannerViews(), 1);
        EXPECT_TRUE(adsState().draw.bannerVisible);
    }
    SceneManager::loadScene("main");
    g.frames(3);
    EXPECT_FALSE(adsState().draw.bannerVisible);  // hidden, not destroyed, when its scene goes
    // The peak count also catches a second view that lived briefly during a load and was gone by
    // the time the frames ended.
    EXPECT_EQ(adsState().mostLiveBanners, 1);
}

TEST(Android, SendIntentIsRecordedAndCopiedToTheClipboardOnTheDesktop) {
    using namespace Android;
    // Both platforms must record the same intent; they differ in whether the text also goes to the
    // clipboard.
    for (const char* platform : {"desktop", "android"}) {
        SCOPED_TRACE(platform);
        test::TestGame g;
        g.opts.settings["platform"] = platform;
        g.start();
        JavaClass intentClass("android.content.Intent");
        auto intent = std::make_shared<JavaObject>("android.content.Intent");
        intent->call("setAction", {intentClass.getStatic("ACTION_SEND")});
        intent->call("setType", {std::string("text/plain")});
        intent->call("putExtra", {intentClass.getStatic("EXTRA_SUBJECT"), std::string("Hollyvane")});
        intent->call("putExtra", {intentClass.getStatic("EXTRA_TEXT"), std::string("Find Santa")});
        intent->call("putExtra", {intentClass.getStatic("EXTRA_EMAIL"), std::vector<std::string>{"a@b.example"}});
        // The class name is made up on purpose: the bridge has to hand out currentActivity here
        // without knowing the class.
        auto activity = std::get<std::shared_ptr<JavaObject>>(JavaClass("any.Player").getStatic("currentActivity"));
        activity->call("startActivity", {intent});
        auto intents = g.dump()["intents"];
        ASSERT_EQ(intents.size(), 1u);
        EXPECT_EQ(intents[0]["action"], "android.intent.action.SEND");
        EXPECT_EQ(intents[0]["type"], "text/plain");
        EXPECT_EQ(intents[0]["extras"]["android.intent.extra.SUBJECT"], "Hollyvane");
        EXPECT_EQ(intents[0]["extras"]["android.intent.extra.TEXT"], "Find Santa");
        EXPECT_EQ(intents[0]["extras"]["android.intent.extra.EMAIL"], nlohmann::json::array({"a@b.example"}));
        auto& d = desktopRequests();
        if (std::string(platform) == "desktop") {
            // Subject and text are joined by a line break; the address is left out of the
            // clipboard.
            EXPECT_EQ(d.clipboard.value_or(""), "Hollyvane\nFind Santa");
            EXPECT_FALSE(d.notice.empty());
        } else {
            EXPECT_FALSE(d.clipboard);
        }
        Social::showLeaderboardUI();
        Social::showAchievementsUI();
        // Both platforms record the requested screens, in the order they were asked for.
        EXPECT_EQ(d.socialScreens, (std::vector<std::string>{"leaderboard", "achievements"}));
    }
}
