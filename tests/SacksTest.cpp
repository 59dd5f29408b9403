// The sack game, driven headless through its real scene.
#include <gtest/gtest.h>

#include <array>

#include "TestGame.h"
#include "WorkshopBot.h"
#include "app/PlayerPrefsManager.h"
#include "common/SharedPause.h"
#include "platform/Animator.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "workshop/sacks/SantaSackSceneConveyorBox.h"
#include "workshop/sacks/SantaSackSceneManager.h"
#include "workshop/sacks/SantaSackSceneOpenSack.h"
#include "workshop/sacks/santaSackSceneGiftDestroyer.h"

using namespace hv;

namespace {

// The tests both read and write these counters: setting giftCount to 10 or droppedGifts to 3
// reaches a full sack or a lost game without dropping real boxes.
SantaSackSceneManager::Statics& sacks() { return SantaSackSceneManager::S(); }

// A started game with the sack scene loaded. The pointers from manager() and sack() are looked up
// afresh on each call, so a test need not hold one across frames.
struct Sacks {
    test::TestGame g;
    Sacks() {
        g.start();
        // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(g.run("load santaSackScene"), "");
        g.frames(1);
    }
    SantaSackSceneManager* manager() { return g.component<SantaSackSceneManager>("GameManager"); }
    SantaSackSceneOpenSack* sack() { return g.component<SantaSackSceneOpenSack>("OpenSack"); }
    // False for a path that finds nothing as well as for a hidden object.
    bool shown(const std::string& path) {
        GameObject* o = g.find(path);
        return o && o->activeInHierarchy();
    }
    // No more boxes from the chutes: only the test's own.
    void quiet() {
        // Call this before placing a box: those the scene drops by itself would also be caught or
        // lost and upset the exact counts the tests compare.
        manager()->cancelInvoke();
        sacks().newBoxCheck = false;
        for (auto* b : Objects::findWithPrefix("conveyorBox")) Objects::destroy(b);
        g.frames(1);
    }
    GameObject* box(Vec3 at) { return Objects::instantiate(Resources::load("conveyorBox"), at, Quat(1, 0, 0, 0)); }
    // Lets a box fall from just above the sack's lane, or beside it, until something takes it.
    void fall(float x) {
        // The z comes from the sack, so x alone decides whether the box meets it. The Ref turns
        // false once the box is destroyed, which ends the wait early; 120 frames, two seconds, is
        // the limit, so a box nothing takes fails here instead of looping on.
        Ref<GameObject> b(box({x, 0.5f, sack()->transform().position().z}));
        for (int i = 0; i < 120 && b; ++i) g.frames(1);
        ASSERT_FALSE(b) << "the box at x " << x << " was not taken";
    }
    // A finger drag across the middle of the screen, or an arrow key.
    void swipe(char how) {
        // L runs from x 700 to 300 and R the other way, with 10 of vertical drift as in a real
        // drag. A frame between the steps lets the game see began, moved and ended apart. Any
        // letter but L, R and l presses the right arrow.
        const char* script = how == 'L'   ? "touch began 700 900\nframes 1\ntouch moved 500 905\nframes 1\ntouch ended 300 910\nframes 1"
                             : how == 'R' ? "touch began 300 900\nframes 1\ntouch moved 500 905\nframes 1\ntouch ended 700 910\nframes 1"
                             : how == 'l' ? "key down left\nframes 1\nkey up left\nframes 1"
                                          : "key down right\nframes 1\nkey up right\nframes 1";
        ASSERT_EQ(g.run(script), "");
        g.run("seconds 0.3");  // the move between lanes
    }
    std::string score() { return g.find("Canvas/ScoreText")->ui()->text; }
    std::array<bool, 3> lives() { return {shown("Canvas/Lives/life1"), shown("Canvas/Lives/life2"), shown("Canvas/Lives/life3")}; }
};

TEST(Sacks, SwipesMoveTheSackOneLaneAndNeverPastTheEdges) {
    struct Case {
        const char* swipes;  // L, R: finger drags; l, r: arrow keys
        int lane;
        const char* state;
    };
    // The swipes start from the middle lane. In "llr" the first l goes to -1, the second must stay
    // there, and r returns to 0; were the second counted as -2, r would end at -1. The state also
    // tells from which side the sack came back to the middle.
    const Case cases[] = {
        {"L", -1, "sackMoveLeftAnimation"},       {"LL", -1, "sackMoveLeftAnimation"},
        {"RR", 1, "sackMoveRightAnimation"},      {"RRR", 1, "sackMoveRightAnimation"},
        {"RL", 0, "sackMoveRightToMidAnimation"}, {"LR", 0, "sackMoveLeftToMidAnimation"},
        {"llr", 0, "sackMoveLeftToMidAnimation"}, {"", 0, "sackIdle"},
    };
    for (const Case& c : cases) {
        Sacks s;
        for (const char* p = c.swipes; *p; ++p) s.swipe(*p);
        EXPECT_EQ(s.sack()->Position, c.lane) << c.swipes;
        EXPECT_EQ(s.g.find("OpenSack")->animator()->currentStateName(), c.state) << c.swipes;
        EXPECT_NEAR(s.sack()->transform().position().x, 3.4f * static_cast<float>(c.lane), 1e-4f) << c.swipes;
    }
}

TEST(Sacks, BoxesRideTheBeltOnlyOnceTheyLandOnIt) {
    for (float x : {0.0f, 3.5f}) {
        Sacks s;
        s.quiet();
        Ref<GameObject> b(s.box({x, 5, 4}));
        // From y 5 the fall takes about 0.93 s by the bot's reckoning (4.25 units at 9.81), so the
        // box is already riding when its speed is read.
        s.g.run("seconds 1.2");  // long enough to land on the belt (top at 0)
        ASSERT_TRUE(b) << x;
        EXPECT_EQ(b->getComponent<SantaSackSceneConveyorBox>()->speed, -3) << x;
        float z = b->transform().position().z;
        s.g.run("seconds 0.5");
        // Half a second at speed -3 is 1.5 units. The start z is read after the landing, so the
        // fall plays no part in the distance.
        EXPECT_NEAR(b->transform().position().z, z - 1.5f, 0.1f) << x;
    }
    // Beside the belt a box falls straight down to the floor and is lost there.
    for (float x : {8.0f, -7.0f}) {
        Sacks s;
        s.quiet();
        Ref<GameObject> b(s.box({x, 5, 4}));
        auto* box = b->getComponent<SantaSackSceneConveyorBox>();
        // b is tested before box is used, since box is a plain pointer into the object and dangles
        // once the floor has taken it. The frame runs last for the same reason.
        for (int i = 0; i < 180 && b; ++i) {
            EXPECT_EQ(box->speed, 0) << x;
            EXPECT_NEAR(b->transform().position().z, 4, 1e-3f) << x;
            s.g.frames(1);
        }
        EXPECT_FALSE(b) << x;
        EXPECT_EQ(sacks().droppedGifts, 1) << x;
    }
}

TEST(Sacks, TheTenthBoxSendsTheSackAndStartsItAgain) {
    Sacks s;
    s.quiet();
    EXPECT_EQ(s.score(), "Sacks Sent: 00");
    // Nine boxes stop one short, so the checks after them show that nothing is sent early.
    for (int i = 1; i <= 9; ++i) s.fall(0);
    EXPECT_EQ(sacks().giftCount, 9);
    EXPECT_EQ(PlayerPrefsManager::S().sackCount, 0);
    EXPECT_TRUE(Objects::findWithPrefix("closedSack").empty());
    s.fall(0);
    // fall() returns in the frame the box disappears, so the count must already be back at 0 by
    // then, not at 10.
    EXPECT_EQ(sacks().giftCount, 0);
    EXPECT_EQ(PlayerPrefsManager::S().sackCount, 1);
    EXPECT_EQ(s.score(), "Sacks Sent: 01");
    // One sack of the five needed: 1 / 5 = 0.2.
    EXPECT_FLOAT_EQ(s.g.find("Canvas/ProgressBar/Fill")->ui()->fill, 0.2f);
    EXPECT_EQ(Objects::findWithPrefix("closedSack").size(), 1u);
    EXPECT_EQ(sacks().droppedGifts, 0);
    // Outlasts the closed sack's stay. The box dropped afterwards shows that the new open sack
    // really catches, and counts from 1.
    s.g.run("seconds 2.1");
    EXPECT_TRUE(Objects::findWithPrefix("closedSack").empty());
    EXPECT_TRUE(s.shown("OpenSack"));
    s.fall(0);
    EXPECT_EQ(sacks().giftCount, 1);
}

TEST(Sacks, EachDropHidesALifeAndTheThirdEndsTheGameAtTheNextTick) {
    Sacks s;
    s.quiet();
    s.fall(-3.4f);  // the sack stands in the middle: this one lands on the floor
    EXPECT_EQ(s.lives(), (std::array<bool, 3>{false, true, true}));
    auto* catcher = s.g.component<santaSackSceneGiftDestroyer>("Catcher");
    const std::array<bool, 3> after[] = {{false, false, true}, {false, false, false}};
    for (int n = 2; n <= 3; ++n) {
        // Calling the handler directly counts the drop without running a frame. That separates the
        // drop from the manager's tick: after the third, ownGameOver is still false, and turns
        // true only with the frame that follows.
        catcher->onCollisionEnter(*s.box({20, 20, 0}));
        EXPECT_EQ(sacks().droppedGifts, n);
        EXPECT_EQ(s.lives(), after[n - 2]) << n;
        EXPECT_FALSE(s.manager()->ownGameOver) << n;
        s.g.frames(1);
    }
    EXPECT_TRUE(s.manager()->ownGameOver);
    EXPECT_TRUE(s.shown("Canvas/GameOverPanel"));
    EXPECT_FALSE(s.shown("Canvas/PauseButton"));
    EXPECT_EQ(Time::timeScale(), 0);
    bool sad = false;
    nlohmann::json d = s.g.dump();
    // The dump may list other sounds too, so it is searched for this one, not compared whole.
    for (auto& e : d["sounds"]) sad = sad || (e["object"] == "GameManager" && e["index"] == 3 && e["action"] == "play");
    EXPECT_TRUE(sad);
}

// A full sack in the tick the game ends is not sent: the level-unlocked panel
// must not open over the game-over one.
TEST(Sacks, NoSackLeavesInTheTickTheGameEnds) {
    Sacks s;
    s.quiet();
    // One short of the target of five: had the full sack gone out, the count, the panel and the
    // crane unlock checked below would all change.
    PlayerPrefsManager::S().sackCount = 4;
    sacks().giftCount = 10;
    sacks().droppedGifts = 3;
    s.g.frames(1);
    EXPECT_TRUE(s.manager()->ownGameOver);
    EXPECT_EQ(PlayerPrefsManager::S().sackCount, 4);
    EXPECT_FALSE(s.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_FALSE(PlayerPrefsManager::S().craneSceneIsUnlocked);
}

TEST(Sacks, TheFifthSackReachesTheTargetAndAddsFiftyGifts) {
    Sacks s;
    // Starting from 7 shows that the fifty are added to the stored total and do not replace it: 7
    // + 50 = 57.
    s.g.run("store set TotalGifts 7");
    s.quiet();
    for (int n = 1; n <= 5; ++n) {
        // A full count stands in for ten falls; the next frame sends the sack.
        sacks().giftCount = 10;
        s.g.frames(1);
        EXPECT_EQ(s.shown("Canvas/LevelUnlockedPanel"), n == 5) << n;
    }
    EXPECT_EQ(Store::getInt("TotalGifts", 0), 57);
    EXPECT_TRUE(PlayerPrefsManager::S().craneSceneIsUnlocked);
    EXPECT_EQ(Store::getInt("craneSceneIsUnlocked", 0), 1);
    EXPECT_EQ(Store::getInt("breakdance_ending_3", 0), 1);
    EXPECT_TRUE(s.shown("Canvas/LevelUnlockedPanel/NewDanceNotice"));
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_EQ(s.g.run("press Canvas/LevelUnlockedPanel/Card/ContinueButton"), "");
    EXPECT_EQ(Time::timeScale(), 1);
    // A sixth sack goes past the target: the score moves on, but the gifts and the panel must not
    // come again.
    sacks().giftCount = 10;
    s.g.frames(1);
    EXPECT_EQ(s.score(), "Sacks Sent: 06");
    EXPECT_EQ(Store::getInt("TotalGifts", 0), 57);  // once per pass
    EXPECT_FALSE(s.shown("Canvas/LevelUnlockedPanel"));
}

TEST(Sacks, PauseIsTheGamesOwnAndSavesAndTheDanceButtonMakesNoClick) {
    Sacks s;
    s.quiet();
    PlayerPrefsManager::S().sackCount = 2;
    ASSERT_EQ(s.g.run("press Canvas/PauseButton"), "");
    EXPECT_TRUE(s.manager()->ownPause);
    EXPECT_FALSE(sharedPauseFlag());
    // The 2 was set in memory alone, so finding it in the store shows that pausing saved it.
    EXPECT_EQ(Store::getInt("sackCount", 0), 2);
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_EQ(s.g.run("press Canvas/PausePanel/Card/ContinueButton"), "");
    EXPECT_FALSE(s.manager()->ownPause);
    EXPECT_EQ(Time::timeScale(), 1);
    s.g.dump();  // forget the clicks so far
    ASSERT_EQ(s.g.run("call SantaSackSceneManager danceButtonFunction\nframes 1"), "");
    nlohmann::json d = s.g.dump();
    EXPECT_EQ(d["scene"], "danceScene");
    for (auto& e : d["sounds"]) EXPECT_FALSE(e["object"] == "GameManager" && e["index"] == 1) << e.dump();
}

TEST(Sacks, EachElfTurnsRoundAfterTwoToFourSecondsAndBackThreeLater) {
    Sacks s;
    MeshRenderer* elves[] = {s.g.find("Elves/Elf1")->renderer(), s.g.find("Elves/Elf2")->renderer()};
    float start = Time::timeSinceLevelLoad(), turned[] = {-1, -1}, back[] = {-1, -1};
    // Nine seconds cover the latest case, a turn at 4 s and the return at 7 s, with two to spare.
    for (int i = 0; i < 60 * 9; ++i) {
        s.g.frames(1);
        float now = Time::timeSinceLevelLoad() - start;
        for (int e = 0; e < 2; ++e) {
            // -1 means not seen yet, so just the first turn and the first return after it are
            // kept. An elf that stays still leaves -1 and fails the lower bound below.
            if (turned[e] < 0 && elves[e]->flipX) turned[e] = now;
            if (turned[e] >= 0 && back[e] < 0 && !elves[e]->flipX) back[e] = now;
        }
    }
    for (int e = 0; e < 2; ++e) {
        EXPECT_GE(turned[e], 1.9f) << e;
        EXPECT_LE(turned[e], 4.1f) << e;
        EXPECT_NEAR(back[e] - turned[e], 3, 0.1f) << e;
    }
}

// The bot plays the game from the dump alone, swiping as a player would.
TEST(Sacks, TheBotFillsFiveSacksBySwiping) {
    test::Bot b;
    ASSERT_EQ(b.g.run("store set santaSantaSackSceneIsUnlocked 1\nload northpolemenu\nframes 2"), "");
    // The game is entered through the menu's own function, not by loading its scene directly as
    // the other tests do.
    ASSERT_EQ(b.g.run("call NorthPoleButtonsScript openFillGifts\nframes 2"), "");
    // True means the level-unlocked panel was seen; a lost game, a missing sack, a failed command
    // or running out of looks all give false.
    ASSERT_TRUE(test::playSacks(b));
    b.look();
    EXPECT_EQ(b.store("TotalGifts"), 50);
    EXPECT_EQ(b.store("craneSceneIsUnlocked"), 1);
    EXPECT_EQ(b.store("breakdance_ending_3"), 1);
    EXPECT_EQ(b.store("sackCount"), 5);
}

}  // namespace
