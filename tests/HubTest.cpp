// The games hub: gift total, play and dance with their loading cover, sound
// off and on for the whole app, the levels picture, share and the back key.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "app/PlayerPrefsManager.h"
#include "common/SharedPause.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/UI.h"

using namespace hv;

namespace {
// Drives the games hub through script commands and checks what is shown, heard, stored and sent. A
// Hub starts its own TestGame, runs an optional script first, then loads menuScene and lets one
// frame pass, so a test begins with the hub already up. Tests press buttons by name, let game time
// run and read the result back from the scene objects, the sound recorder or the statically
// reached state such as Store and PlayerPrefsManager. The share test builds its TestGame itself,
// because the platform setting has to be in place before start().
struct Hub {
    test::TestGame g;
    explicit Hub(const std::string& before = "") {
        g.start();
        if (!before.empty()) {
            // run() answers with an empty string when the script went through. EXPECT is used
            // because gtest's ASSERT macros return from the function, which a constructor does not
            // allow.
            EXPECT_EQ(g.run(before), "");
        }
        EXPECT_EQ(g.run("load menuScene\nframes 1"), "");
    }
    bool active(const std::string& path) {
        GameObject* o = g.find(path);
        // A path that is not found counts as not active, so an EXPECT_FALSE on it holds for a
        // missing object as well.
        return o && o->activeInHierarchy();
    }
    int clicks() { return g.game->recorder().playsOf[{"Hub", 1}]; }
};
}  // namespace

TEST(Hub, AFreshInstallShowsNoGiftsAndTheStoredTotalOtherwise) {
    Hub fresh;
    EXPECT_EQ(fresh.g.find("Canvas/GiftsBox/TotalGifts")->ui()->text, "Gifts\n0");
    for (auto* hidden : {"Canvas/LevelsImage/backToMenuButton", "Canvas/turnSoundOnButton", "Canvas/LevelsImage", "Canvas/LoadingPanel"})
        EXPECT_FALSE(fresh.active(hidden)) << hidden;
    EXPECT_TRUE(Screen::neverSleep());
    Store::setInt("TotalGifts", 140);
    // The total is written while the hub is already up, so the scene is loaded again to make it
    // read the stored 140.
    ASSERT_EQ(fresh.g.run("load menuScene\nframes 1"), "");
    EXPECT_EQ(fresh.g.find("Canvas/GiftsBox/TotalGifts")->ui()->text, "Gifts\n140");
}

TEST(Hub, PlayLoadsTheCurrentChainGameThreeTenthsOfASecondAfterTheTap) {
    for (bool all : {false, true}) {
        Hub t;
        auto& p = PlayerPrefsManager::S();
        // Sets both ends of the chain: with nothing unlocked Play leads to the packing game, with
        // all four flags set to the reindeer run.
        p.wrappingGiftsSceneIsUnlocked = p.santaSantaSackSceneIsUnlocked = p.craneSceneIsUnlocked = p.reindeerSceneIsUnlocked = all;
        ASSERT_EQ(t.g.run("press PlayButton"), "");
        EXPECT_EQ(t.clicks(), 1);
        EXPECT_TRUE(t.active("Canvas/LoadingPanel"));
        EXPECT_FALSE(t.active("Canvas/Lights"));
        EXPECT_FALSE(t.active("Canvas/Stockings"));
        // 0.25 s is still short of the 0.3 s delay; the next 0.1 s brings the sum to 0.35 s, past
        // it.
        ASSERT_EQ(t.g.run("seconds 0.25"), "");
        EXPECT_EQ(t.g.game->activeSceneName(), "menuScene");
        ASSERT_EQ(t.g.run("seconds 0.1\nframes 1"), "");
        EXPECT_EQ(t.g.game->activeSceneName(), all ? "runningReindeerScene" : "packingGiftsScene");
    }
}

TEST(Hub, DanceLoadsTheShowWithoutAClick) {
    Hub t;
    ASSERT_EQ(t.g.run("press DanceButton\nframes 1"), "");
    EXPECT_EQ(t.clicks(), 0);
    EXPECT_EQ(t.g.find("Canvas/LoadingPanel")->animator()->currentStateName(), "Main Panel Animation");
    ASSERT_EQ(t.g.run("seconds 0.4"), "");
    EXPECT_EQ(t.g.game->activeSceneName(), "danceScene");
}

TEST(Hub, ArrivingFromAPausedGameLeavesItRunning) {
    Hub t("load danceScene\nframes 1\ncall SantaDanceSceneManager buttonClick");
    EXPECT_FALSE(sharedPauseFlag());
    // Sets the flag and a stopped clock by hand, so that this load has to undo both, whatever the
    // dance scene's button left behind.
    sharedPauseFlag() = true;
    Time::setTimeScale(0);
    ASSERT_EQ(t.g.run("load menuScene\nframes 1"), "");
    EXPECT_FALSE(sharedPauseFlag());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(Hub, MutingHereMutesEveryScene) {
    Hub t;
    ASSERT_EQ(t.g.run("press turnSoundOffButton\nframes 1"), "");
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(t.active("Canvas/turnSoundOnButton"));
    EXPECT_FALSE(t.active("Canvas/turnSoundOffButton"));
    for (const char* away : {"danceScene", "packingGiftsScene", "craneScene"}) {
        SCOPED_TRACE(away);
        ASSERT_EQ(t.g.run("load " + std::string(away) + "\nframes 2"), "");
        EXPECT_EQ(AudioListener::volume(), 0.0f);
        // Back in the hub, the buttons show the sound still off.
        ASSERT_EQ(t.g.run("load menuScene\nframes 1"), "");
        EXPECT_TRUE(t.active("Canvas/turnSoundOnButton"));
        EXPECT_FALSE(t.active("Canvas/turnSoundOffButton"));
    }
    // One press turns it on again.
    ASSERT_EQ(t.g.run("press turnSoundOnButton\nframes 1"), "");
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    // Two presses, off and then on, leave a single click in the count.
    EXPECT_EQ(t.clicks(), 1);
    ASSERT_EQ(t.g.run("load danceScene\nframes 2\nload menuScene\nframes 1"), "");
    EXPECT_TRUE(t.active("Canvas/turnSoundOffButton"));
    EXPECT_FALSE(t.active("Canvas/turnSoundOnButton"));
}

TEST(Hub, TheLevelsPictureComesUpAndGoesAway) {
    Hub t;
    ASSERT_EQ(t.g.run("press LevelsButton\nseconds 0.5"), "");
    EXPECT_TRUE(t.active("Canvas/LevelsImage"));
    EXPECT_TRUE(t.active("Canvas/LevelsImage/backToMenuButton"));
    EXPECT_FALSE(t.active("Canvas/Lights"));
    ASSERT_EQ(t.g.run("press backToMenuButton\nseconds 0.5"), "");
    EXPECT_TRUE(t.active("Canvas/Lights"));
    EXPECT_TRUE(t.active("Canvas/Stockings"));
    EXPECT_FALSE(t.active("Canvas/LevelsImage/backToMenuButton"));
    EXPECT_FALSE(t.active("Canvas/LevelsImage"));
    // The second way out: a press on the picture itself instead of its back button.
    ASSERT_EQ(t.g.run("press LevelsButton\nseconds 0.5\npress LevelsImage\nframes 1"), "");
    EXPECT_FALSE(t.active("Canvas/LevelsImage"));
}

TEST(Hub, ShareSendsTheDanceGamesLink) {
    test::TestGame g;
    g.opts.settings["platform"] = "android";
    g.start();
    ASSERT_EQ(g.run("load menuScene\nframes 1"), "");
    g.dump();
    ASSERT_EQ(g.run("press ShareButton\nframes 1"), "");
    auto intents = g.dump()["intents"];
    ASSERT_EQ(intents.size(), 1u);
    EXPECT_EQ(intents[0]["extras"]["android.intent.extra.SUBJECT"], "Frostjig");
    // The comparison is exact, so the space after the link is part of the expected text.
    EXPECT_EQ(intents[0]["extras"]["android.intent.extra.TEXT"], "Download Frostjig from PlayStore https://hollyvane.example/frostjig ");
}

TEST(Hub, TheBackKeySavesTheWorkshopProgressAndQuits) {
    Hub t;
    PlayerPrefsManager::S().packedGiftsCount = 7;
    ASSERT_EQ(t.g.run("key down escape\nframes 1"), "");
    EXPECT_TRUE(t.g.game->quitRequested());
    // The default of -1 tells a value that was never written from a stored one; 7 was set only in
    // memory before the key.
    EXPECT_EQ(Store::getInt("packedGiftsCount", -1), 7);
}
