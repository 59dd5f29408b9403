// The reindeer run, driven headless through its real scene.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "WorkshopBot.h"
#include "app/PlayerPrefsManager.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "workshop/reindeer/ReindeerSceneCarrot.h"
#include "workshop/reindeer/ReindeerSceneManager.h"
#include "workshop/reindeer/RunningSanta.h"

using namespace hv;

namespace {

// Returned by reference, so a test can set the run's points and wave counts directly as well as
// read them.
ReindeerSceneManager::Statics& run() { return ReindeerSceneManager::S(); }

// Each test builds its own Runway, which starts a game and loads the reindeer scene before the
// test body runs. The helpers look objects up by path on every call, so they still work after a
// test loads the scene again.
struct Runway {
    test::TestGame g;
    Runway() {
        g.start();
        // EXPECT, because gtest's fatal ASSERT macros return from the function and cannot be used
        // in a constructor. An empty string from run means that the commands went through.
        EXPECT_EQ(g.run("load runningReindeerScene"), "");
    }
    RunningSanta* runner() { return g.component<RunningSanta>("Runner"); }
    // An object that is not found counts as not shown, the same as one that is inactive or sits
    // under an inactive parent.
    bool shown(const std::string& path) {
        GameObject* o = g.find(path);
        return o && o->activeInHierarchy();
    }
    // A missing object or animator gives an empty string, which matches none of the state names
    // the tests expect.
    std::string state(const std::string& path) {
        GameObject* o = g.find(path);
        return o && o->animator() ? o->animator()->currentStateName() : "";
    }
    // The path must exist: the result of find is used without a check.
    float x(const std::string& path) { return g.find(path)->transform().position().x; }
    // A finger drawn sideways across the screen; the swipe ends in the last frame.
    void swipe(int dir) {
        // For dir 1 the finger goes from 340 through 540 to 740, for dir -1 from 740 to 340. Each
        // of the three touch events gets a frame of its own.
        int a = 540 - dir * 200, b = 540 + dir * 200;
        ASSERT_EQ(g.run("touch began " + std::to_string(a) + " 300\nframes 1\ntouch moved 540 300\nframes 1\ntouch ended " +
                        std::to_string(b) + " 300\nframes 1"),
                  "");
    }
    // Takes the random carrots and obstacles away and keeps new waves from
    // coming, so only what a test puts on the track meets the runner.
    void quiet() {
        // Carrots come one a frame in waves of ten, so twelve frames let a whole wave appear
        // before it is cleared away.
        g.frames(12);
        for (const char* n : {"Carrot", "boxes", "Snowman", "Barrel", "Stone"})
            for (auto* o : Objects::findWithPrefix(n)) Objects::destroy(o);
        // The track is empty now, but with the counts at 10 and 4 both waves still pass for being
        // out, so no new one starts.
        run().carrotCount = 10;
        run().hurdleCount = 4;
        g.frames(1);
    }
    // A carrot (or obstacle) put ahead of the runner in its lane, and the
    // frames until it has reached it.
    void comeAlong(const std::string& templ, float y, int frames = 40) {
        // The thing starts 40 units ahead at the runner's present x. At a track speed of 80 units
        // a second it needs about 30 frames of a sixtieth to arrive, so the default of 40 leaves
        // some to spare.
        ASSERT_EQ(g.run("spawn " + templ + " " + std::to_string(x("Runner")) + " " + std::to_string(y) + " " +
                        std::to_string(g.find("Runner")->transform().position().z + 40)),
                  "");
        g.frames(frames);
    }
};

TEST(ReindeerRun, LaneChangesOneAtATime) {
    // dir: -1 a left swipe, 1 a right one; wait: frames after it.
    struct Step {
        // A wait of 0 starts the next swipe at once, while the lane change before it is still
        // gliding.
        int dir, wait;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int lane;
    } cases[] = {
        {"left", {{-1, 20}}, -1},
        {"a second left while the first still runs", {{-1, 0}, {-1, 20}}, -1},
        {"a left in the left lane", {{-1, 20}, {-1, 20}}, -1},
        {"right, then a right during it", {{1, 2}, {1, 20}}, 1},
        {"left, then back right", {{-1, 20}, {1, 20}}, 0},
    };
    for (auto& c : cases) {
        // A new game for each case, so that every one starts from the middle lane, 0.
        Runway r;
        r.g.frames(2);
        for (auto& s : c.steps) {
            r.swipe(s.dir);
            // A lane change glides for a quarter of a second, about 15 frames, so a wait of 20
            // lets it finish and the runner return to its default state.
            r.g.frames(s.wait);
        }
        EXPECT_EQ(r.runner()->position, c.lane) << c.what;
        EXPECT_EQ(r.state("Runner"), "defaultState") << c.what;
        // Lanes lie 20 units apart around x 0, so lane -1 is at -20.
        EXPECT_NEAR(r.x("Runner"), c.lane * 20.0f, 1e-3f) << c.what;
    }
}

TEST(ReindeerRun, ASwipeWhilePausedMovesNothing) {
    Runway r;
    r.g.frames(2);
    ASSERT_EQ(r.g.run("press Canvas/PauseButton"), "");
    EXPECT_EQ(Time::timeScale(), 0);
    r.swipe(1);
    ASSERT_EQ(r.g.run("key down left\nframes 1\nkey up left\nframes 1"), "");
    // Twenty frames after the game resumes are enough for a lane change held over from the pause
    // to show up.
    ASSERT_EQ(r.g.run("press Canvas/PausePanel/Card/ContinueButton\nframes 20"), "");
    EXPECT_EQ(r.runner()->position, 0);
    EXPECT_NEAR(r.x("Runner"), 0, 1e-3f);
    // The continue press was no swipe either; the keys work again.
    ASSERT_EQ(r.g.run("key down left\nframes 1\nkey up left\nframes 20"), "");
    EXPECT_EQ(r.runner()->position, -1);
}

TEST(ReindeerRun, TheThirtiethCarrotEndsThePassOnceAndContinuePlaysOn) {
    Runway r;
    Store::setInt("time", 5);
    Store::setInt("TotalGifts", 120);
    auto& p = PlayerPrefsManager::S();
    p.sackCount = 4, p.sledgeCount = 10, p.craneSceneIsUnlocked = p.reindeerSceneIsUnlocked = true;
    // Runway has loaded the scene once already; this second load starts it with the values set
    // above in place.
    ASSERT_EQ(r.g.run("load runningReindeerScene"), "");
    r.quiet();
    // Two short of the goal, so the first carrot shows that 29 does not end the pass and the
    // second that 30 does.
    run().points = 28;
    r.comeAlong("Carrot", 12);
    EXPECT_EQ(run().points, 29);
    EXPECT_FALSE(r.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_EQ(r.g.find("Canvas/ScoreText")->ui()->text, "Carrots: 29");
    r.comeAlong("Carrot", 12);
    EXPECT_EQ(run().points, 30);
    EXPECT_TRUE(r.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_TRUE(r.shown("Canvas/LevelUnlockedPanel/NewDanceNotice"));
    EXPECT_FALSE(r.shown("Canvas/PauseButton"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Store::getInt("time"), 6);
    EXPECT_EQ(Store::getInt("hiphop_dancing_11"), 1);
    EXPECT_EQ(Store::getInt("TotalGifts"), 120);
    // The default of -1 tells a stored 0 from a key that was never written.
    for (const char* k : {"sackCount", "sledgeCount", "craneSceneIsUnlocked", "reindeerSceneIsUnlocked"})
        EXPECT_EQ(Store::getInt(k, -1), 0) << k;
    EXPECT_EQ(PlayerPrefsManager::currentChainGame(), "packingGiftsScene");

    ASSERT_EQ(r.g.run("press Canvas/LevelUnlockedPanel/Card/ContinueButton"), "");
    EXPECT_FALSE(r.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_EQ(Time::timeScale(), 1);
    // The 31st carrot still counts, but the panel stays away and the stored time stays at 6: the
    // pass ends once, not at every carrot from 30 on.
    r.comeAlong("Carrot", 12);
    EXPECT_EQ(run().points, 31);
    EXPECT_FALSE(r.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_EQ(Store::getInt("time"), 6);
    ASSERT_EQ(r.g.run("press Canvas/PauseButton\npress Canvas/PausePanel/Card/RestartButton\nframes 1"), "");
    EXPECT_EQ(r.g.dump()["scene"], "runningReindeerScene");
    // The points are class-wide rather than part of a scene object, so this checks that a restart
    // sets them back.
    EXPECT_EQ(run().points, 0);
}

// The thirtieth carrot and a crash in the same physics step: the crash's panel
// alone, and the pass is not ended under it.
TEST(ReindeerRun, ACrashInTheTickOfTheLastCarrotShowsOnlyGameOver) {
    Runway r;
    Store::setInt("time", 2);
    r.quiet();
    // Both conditions are set by hand before the next frame, so the game meets them together and
    // has to choose. An unchanged time of 2 shows that the pass was not ended.
    run().points = 30;
    RunningSanta::S().isDead = true;
    r.g.frames(2);
    EXPECT_TRUE(r.shown("Canvas/GameOverPanel"));
    EXPECT_FALSE(r.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_EQ(Store::getInt("time"), 2);
}

TEST(ReindeerRun, AnEatenCarrotFeedsOnceAndCountsInItsWaveUntilItIsGone) {
    Runway r;
    r.quiet();
    run().carrotCount = 1;  // the test's carrot is the last of its wave
    // Four units ahead of the runner is within the reindeer's reach, so the carrot is eaten within
    // the two frames.
    float mouth = r.g.find("Runner")->transform().position().z + 4;
    ASSERT_EQ(r.g.run("spawn Carrot " + std::to_string(r.x("Runner")) + " 12 " + std::to_string(mouth) + "\nframes 2"), "");
    ASSERT_EQ(run().points, 1);
    // The Ref turns false once its object is destroyed, which is how the loop below notices that
    // the carrot has gone.
    Ref<GameObject> c(Objects::findWithPrefix("Carrot").at(0));
    EXPECT_EQ(c->animator()->currentStateName(), "carrotDisappearAnimation");
    // Brushing the reindeer again while it fades feeds nothing more.
    c->getComponent<ReindeerSceneCarrot>()->onTriggerEnter(*r.g.find("Runner/Reindeer"));
    EXPECT_EQ(run().points, 1);
    EXPECT_EQ(run().carrotCount, 1);
    for (int i = 0; i < 90 && c; ++i) r.g.frames(1);
    ASSERT_FALSE(c);
    // Gone, it ends its wave: the next ten come one a frame.
    r.g.frames(12);
    EXPECT_EQ(run().carrotCount, 10);
    EXPECT_EQ(Objects::findWithPrefix("Carrot").size(), 10u);
}

TEST(ReindeerRun, ACrashStopsEveryMoverAndShowsGameOverAtTimeScaleOne) {
    Runway r;
    r.quiet();
    // This carrot lies in the right lane, out of the runner's way, so that a loose carrot is among
    // the movers checked below.
    ASSERT_EQ(r.g.run("spawn Carrot 20 12 0"), "");
    r.comeAlong("Stone", 0);
    ASSERT_TRUE(RunningSanta::S().isDead);
    EXPECT_TRUE(r.runner()->farig);
    EXPECT_EQ(r.state("Runner/Reindeer"), "Die");
    EXPECT_TRUE(r.shown("Canvas/GameOverPanel"));
    EXPECT_FALSE(r.shown("Canvas/PauseButton"));
    // With time still running, the movers must stop because of the crash itself and not because of
    // a pause.
    EXPECT_EQ(Time::timeScale(), 1);
    auto sounds = r.g.find("Runner")->audioSources();
    EXPECT_FALSE(sounds[1]->isPlaying());
    EXPECT_TRUE(sounds[2]->isPlaying());

    std::vector<std::pair<Ref<GameObject>, Vec3>> movers;
    // Paths are copied now, because an object destroyed later could no longer give its own for the
    // failure message.
    std::vector<std::string> names;
    for (const char* n : {"Carrot", "Stone", "FenceLeft", "LaneDividerRight", "TreesLeft"})
        for (auto* o : Objects::findWithPrefix(n))
            movers.push_back({Ref<GameObject>(o), o->transform().position()}), names.push_back(o->path());
    // Guards the loop below, which would pass without checking anything if no movers were found.
    ASSERT_GE(movers.size(), 5u);
    // A carrot that lands on the fallen reindeer is not eaten; swipes do nothing.
    int before = run().points;
    float mouth = r.g.find("Runner")->transform().position().z + 4;
    ASSERT_EQ(r.g.run("spawn Carrot " + std::to_string(r.x("Runner")) + " 12 " + std::to_string(mouth)), "");
    r.swipe(1);
    r.g.frames(60);
    for (size_t i = 0; i < movers.size(); ++i) {
        auto& [o, at] = movers[i];
        ASSERT_TRUE(o) << names[i];
        EXPECT_EQ(o->transform().position(), at) << o->name();
    }
    EXPECT_EQ(run().points, before);
    EXPECT_EQ(r.runner()->position, 0);
    // The fall is played once and held, not started again every tick.
    EXPECT_EQ(r.state("Runner/Reindeer"), "Die");
    // After more than 60 frames the state has run well past its start; a fall begun again every
    // tick would stay near 0.
    EXPECT_GT(r.g.find("Runner/Reindeer")->animator()->stateTime(), 0.9f);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(ReindeerRun, NoBackKeyAndTheMenuReloadsTheStoredCounts) {
    Runway r;
    // Written straight to the store, so the counts that PlayerPrefsManager holds in memory do not
    // change with it.
    Store::setInt("sledgeCount", 6);
    Store::setInt("craneSceneIsUnlocked", 1);
    r.g.frames(2);
    ASSERT_EQ(r.g.run("key down escape\nframes 3\nkey up escape\nframes 1"), "");
    EXPECT_EQ(r.g.dump()["scene"], "runningReindeerScene");
    EXPECT_FALSE(Store::hasKey("packedGiftsCount"));  // nothing saved
    // Counts changed in memory since the last save go back to the stored ones.
    PlayerPrefsManager::S().sledgeCount = 9;
    ASSERT_EQ(r.g.run("press Canvas/PauseButton"), "");
    EXPECT_FALSE(r.g.find("Runner")->audioSources()[1]->isPlaying());
    ASSERT_EQ(r.g.run("press Canvas/PausePanel/Card/MenuButton\nframes 1"), "");
    EXPECT_EQ(r.g.dump()["scene"], "northpolemenu");
    // The 9 in memory gives way to the stored 6. Had the menu button saved first, the store would
    // hold 9 instead.
    EXPECT_EQ(PlayerPrefsManager::S().sledgeCount, 6);
    EXPECT_TRUE(PlayerPrefsManager::S().craneSceneIsUnlocked);
    EXPECT_EQ(Store::getInt("sledgeCount"), 6);
    EXPECT_FALSE(Store::hasKey("packedGiftsCount"));
}

TEST(ReindeerRun, TheBotRunsThePassToItsEnd) {
    test::Bot b;
    for (const char* k :
         {"wrappingGiftsSceneIsUnlocked", "santaSantaSackSceneIsUnlocked", "craneSceneIsUnlocked", "reindeerSceneIsUnlocked"})
        ASSERT_EQ(b.g.run(std::string("store set ") + k + " 1"), "");
    ASSERT_EQ(b.g.run("store set sledgeCount 10\nstore set TotalGifts 120\nload northpolemenu\nframes 2"), "");
    ASSERT_EQ(b.g.run("call NorthPoleButtonsScript openFeedReindeer\nframes 2"), "");
    // True only if the bot finds the level panel; a game over, a failed command or 3000 looks
    // without a result give false.
    ASSERT_TRUE(test::playReindeer(b));
    // The dump in b.d is as old as the last look, so it is taken anew before the checks, and again
    // after the tap below.
    b.look();
    EXPECT_GE(b.d["classWide"]["ReindeerSceneManager"]["points"].get<int>(), 30);
    EXPECT_EQ(b.store("time"), 2);
    EXPECT_EQ(b.store("TotalGifts"), 120);
    for (const char* k : {"sledgeCount", "wrappingGiftsSceneIsUnlocked", "reindeerSceneIsUnlocked"}) EXPECT_EQ(b.store(k), 0) << k;
    EXPECT_EQ(b.d["classWide"]["PlayerPrefsManager"]["currentChainGame"], "packingGiftsScene");
    b.tapUi("Canvas/LevelUnlockedPanel/Card/NextLevelButton");
    b.g.frames(1);
    b.look();
    EXPECT_EQ(b.d["scene"], "packingGiftsScene");
}

}  // namespace
