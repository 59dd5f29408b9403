// The crane sledge loading game, driven headless through its real scene.
#include <gtest/gtest.h>

#include <cmath>

#include "TestGame.h"
#include "WorkshopBot.h"
#include "app/PlayerPrefsManager.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "workshop/crane/craneSceneManager.h"
#include "workshop/crane/craneSceneScoreCounter.h"

using namespace hv;

namespace {

constexpr const char* kHook = "Crane/Trolley/CraneHook";

// Each test builds its own Crane, so it starts from a freshly loaded scene. A test then either
// presses the real buttons and runs frames, or takes a shortcut: land() feeds the loading zone
// directly and miss() drops a sack beside the sledge, so neither has to wait for the hook to swing
// into place.
struct Crane {
    test::TestGame g;
    Crane() {
        g.start();
        EXPECT_EQ(g.run("load craneScene"), "");
    }
    craneSceneManager* hook() { return g.component<craneSceneManager>(kHook); }
    craneSceneScoreCounter* zone() { return g.component<craneSceneScoreCounter>("LoadingZone"); }
    // Looks at the whole parent chain, so an object under a hidden panel counts as hidden. A path
    // that finds nothing also gives false.
    bool shown(const std::string& path) {
        GameObject* o = g.find(path);
        return o && o->activeInHierarchy();
    }
    std::string state(const std::string& path) {
        GameObject* o = g.find(path);
        return o && o->animator() ? o->animator()->currentStateName() : "";
    }
    // A sack spawned far from the zone and handed to it as if it had landed.
    void land() {
        // The distance keeps physics out of it: the zone hears of this sack through the direct
        // call below. No frame runs here, so the caller decides when the next tick sees the new
        // count.
        GameObject* s = Objects::instantiate(Resources::load("craneSceneFullSack"), Vec3(40, 40, 0), Quat(1, 0, 0, 0));
        zone()->onTriggerEnter(*s);
    }
    // A sack put just above the catcher, away from the sledge.
    void miss() {
        // The Ref turns false once the sack is destroyed, which ends the loop early. Otherwise it
        // gives up after 120 frames, two seconds of play.
        Ref<GameObject> s(Objects::instantiate(Resources::load("craneSceneFullSack"), Vec3(-4, -4.8f, 0), Quat(1, 0, 0, 0)));
        // This sack was not let go by the DROP button, the step that switches gravity on for a
        // hanging one, so it is switched on here.
        s->rigidbody()->setUseGravity(true);
        for (int i = 0; i < 120 && s; ++i) g.frames(1);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_FALSE(s);
        g.frames(1);
    }
    std::string score() { return g.find("Canvas/ScoreText")->ui()->text; }
};

TEST(Crane, ThreeSacksSendTheSledgeAtTheNextTickAndItComesBackEmpty) {
    Crane c;
    c.g.frames(2);
    EXPECT_EQ(c.score(), "Sledges Loaded: 00");
    for (int i = 1; i <= 3; ++i) {
        c.land();
        EXPECT_TRUE(c.shown("ReindeerMover/Sledge/_sack-" + std::to_string(i)));
    }
    // Landing the third sack does not send the sledge by itself. No tick has run since, so the
    // count still stands at 0.
    EXPECT_EQ(PlayerPrefsManager::S().sledgeCount, 0);
    c.g.frames(1);
    EXPECT_EQ(PlayerPrefsManager::S().sledgeCount, 1);
    EXPECT_EQ(c.zone()->sackCount, 0);
    EXPECT_EQ(c.score(), "Sledges Loaded: 01");
    EXPECT_EQ(c.state("ReindeerMover"), "reindeerMoveAnimation");
    EXPECT_EQ(c.state("ReindeerMover/Reindeer"), "Galloping");
    // A sack landing while the sledge is away counts for the next one.
    c.land();
    c.g.run("seconds 3.1");
    EXPECT_EQ(c.state("ReindeerMover"), "reindeerMoveAnimation2");
    // Even _sack-1 is hidden here, although a sack landed during the trip: it is in the count but
    // is not drawn on the sledge that is away.
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(c.shown("ReindeerMover/Sledge/_sack-" + std::to_string(i)));
    c.g.run("seconds 2.1");
    EXPECT_EQ(c.state("ReindeerMover/Reindeer"), "Idle");
    // The early sack survived the whole trip of about 5.2 s. One sack is not a load, so the sledge
    // count stays at 1.
    EXPECT_EQ(c.zone()->sackCount, 1);
    EXPECT_EQ(PlayerPrefsManager::S().sledgeCount, 1);
}

TEST(Crane, ADropWithinASecondOnlyClicksAndTheNextSackHangsASecondAfterTheDrop) {
    Crane c;
    c.g.frames(2);
    GameObject* hook = c.g.find(kHook);
    ASSERT_EQ(hook->childCount(), 1u);
    // Keeps hold of the first sack after the drop takes it off the hook, so its gravity can still
    // be checked.
    Ref<GameObject> first(hook->child(0));
    EXPECT_FALSE(first->rigidbody()->useGravity());
    ASSERT_EQ(c.g.run("press DropButton"), "");
    EXPECT_EQ(hook->childCount(), 0u);
    EXPECT_TRUE(first->rigidbody()->useGravity());
    c.g.run("seconds 0.5");
    ASSERT_EQ(c.g.run("press DropButton"), "");
    EXPECT_EQ(hook->childCount(), 0u);
    // Timeline from the first drop: the second press comes at 0.5 s, the hook is still empty at
    // 0.95 s and holds a sack at 1.05 s. Had the second press restarted the wait, the new sack
    // would not hang before 1.5 s.
    c.g.run("seconds 0.45");
    EXPECT_EQ(hook->childCount(), 0u);
    c.g.run("seconds 0.1");
    ASSERT_EQ(hook->childCount(), 1u);
    EXPECT_FALSE(hook->child(0)->rigidbody()->useGravity());
    // The new sack hangs and rides with the hook.
    Vec3 a = hook->child(0)->transform().position();
    c.g.run("seconds 0.5");
    // Shows that the hook really moved in the meantime; without it the next check would also pass
    // for a hook standing still.
    EXPECT_GT(std::abs(hook->child(0)->transform().position().x - a.x), 0.5f);
    EXPECT_NEAR(hook->child(0)->transform().position().x, hook->transform().position().x, 1e-3f);
}

// Played as a player would: wait for the swinging hook to come over the
// sledge and drop; a drop at the far end of the swing misses.
TEST(Crane, TimedDropsLoadTheSledgeAndAnUntimedOneCostsALife) {
    Crane c;
    c.g.frames(2);
    GameObject* hook = c.g.find(kHook);
    float zoneX = c.g.find("LoadingZone")->transform().position().x;
    // Waits up to 600 frames until a sack hangs and the hook's x satisfies the given test, then
    // drops. Waiting for the sack matters because a press on an empty hook only clicks. The two
    // seconds afterwards let the sack land or miss and the next one appear.
    auto dropWhen = [&](auto near) {
        for (int i = 0; i < 600 && !(hook->childCount() == 1 && near(hook->transform().position().x)); ++i) c.g.frames(1);
        ASSERT_EQ(c.g.run("press DropButton"), "");
        c.g.run("seconds 2");
    };
    dropWhen([&](float x) { return std::abs(x - zoneX) < 0.3f; });
    EXPECT_EQ(c.zone()->sackCount, 1);
    EXPECT_TRUE(c.shown("Canvas/Lives/life1"));
    dropWhen([&](float x) { return std::abs(x - zoneX) > 2.8f; });
    EXPECT_EQ(c.zone()->sackCount, 1);
    EXPECT_FALSE(c.shown("Canvas/Lives/life1"));
}

TEST(Crane, TheThirdMissEndsTheGame) {
    Crane c;
    c.g.frames(2);
    c.miss();
    EXPECT_FALSE(c.shown("Canvas/Lives/life1"));
    EXPECT_TRUE(c.shown("Canvas/Lives/life2"));
    c.miss();
    EXPECT_FALSE(c.shown("Canvas/Lives/life2"));
    EXPECT_TRUE(c.shown("Canvas/Lives/life3"));
    EXPECT_FALSE(c.zone()->ownGameOver);
    c.miss();
    EXPECT_FALSE(c.shown("Canvas/Lives/life3"));
    EXPECT_TRUE(c.zone()->ownGameOver);
    EXPECT_TRUE(c.shown("Canvas/GameOverPanel"));
    EXPECT_FALSE(c.shown("Canvas/PauseButton"));
    EXPECT_EQ(Time::timeScale(), 0);
}

// Thirty sacks land in ten frames. The counter does not wait for the sledge to come back, so three
// landings and one tick are enough for a sledge.
TEST(Crane, TheTenthSledgeReachesTheTargetAndAddsThirtyGifts) {
    Crane c;
    // A starting total other than 0 tells adding the reward from overwriting the total: 7 + 30 =
    // 37.
    c.g.run("store set TotalGifts 7");
    c.g.frames(2);
    for (int s = 1; s <= 10; ++s) {
        for (int i = 0; i < 3; ++i) c.land();
        c.g.frames(1);
        EXPECT_EQ(c.shown("Canvas/LevelUnlockedPanel"), s == 10) << s;
    }
    EXPECT_EQ(Store::getInt("TotalGifts", 0), 37);
    EXPECT_TRUE(PlayerPrefsManager::S().reindeerSceneIsUnlocked);
    EXPECT_EQ(Store::getInt("breakdance_freezes_4", 0), 1);
    EXPECT_EQ(Time::timeScale(), 0);
    // The panel's buttons reach the score counter through the relay.
    ASSERT_EQ(c.g.run("press Canvas/LevelUnlockedPanel/Card/ContinueButton"), "");
    EXPECT_FALSE(c.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_EQ(Time::timeScale(), 1);
    // An eleventh sledge after the target was reached: neither the gifts nor the panel may come a
    // second time.
    for (int i = 0; i < 3; ++i) c.land();
    c.g.frames(1);
    EXPECT_EQ(Store::getInt("TotalGifts", 0), 37);  // once per pass
    EXPECT_FALSE(c.shown("Canvas/LevelUnlockedPanel"));
}

TEST(Crane, PausedHidesTheDropButton) {
    Crane c;
    c.g.frames(2);
    ASSERT_EQ(c.g.run("press Canvas/PauseButton"), "");
    EXPECT_TRUE(c.hook()->ownPause);
    EXPECT_FALSE(c.shown("Canvas/DropButton"));
    EXPECT_FALSE(c.shown("Canvas/PauseButton"));
    EXPECT_EQ(Time::timeScale(), 0);
    c.g.frames(20);
    ASSERT_EQ(c.g.run("press Canvas/PausePanel/Card/ContinueButton"), "");
    EXPECT_FALSE(c.hook()->ownPause);
    EXPECT_TRUE(c.shown("Canvas/DropButton"));
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace

// A player who times every drop loads the ten sledges and opens the reindeer run.
TEST(Crane, ABotTimingItsDropsFromTheScreenReachesTheTarget) {
    test::Bot b;
    // Clears the unlock first, so that the 1 read at the end must come from this play.
    ASSERT_EQ(b.g.run("store set reindeerSceneIsUnlocked 0\nload craneScene\nframes 1"), "");
    int before = b.store("TotalGifts");
    // False means a game over, a missing object, a failed command or 7200 looks without reaching
    // the target.
    ASSERT_TRUE(test::playCrane(b));
    EXPECT_EQ(b.store("TotalGifts"), before + 30);
    EXPECT_EQ(b.store("reindeerSceneIsUnlocked"), 1);
}
