// The soccer penalty: the shot's timings, real kicks against Santa's dives,
// the force table, gifts and streaks, the kicker unlocks, Santa's choice of
// dive, and the camera button.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "TestGame.h"
#include "games/soccer/CharacterSelect.h"
#include "games/soccer/FootballScript.h"
#include "games/soccer/SantaControls.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/Store.h"
#include "platform/UI.h"

using namespace hv;

namespace {

// Animator state names in the order of the aim places, so the index of a dive is the place it
// covers. Santa saves when the dive's index equals the shot's place; reordering this list would
// break the tests that rely on that.
const char* const kDives[] = {"CatchBL", "CatchBC", "CatchBR", "CatchTR", "CatchTC", "CatchTL"};

// A running game with the penalty scene loaded, plus short names for what the tests touch. The
// fixed date and seed make runs repeatable.
struct Penalty {
    test::TestGame g;
    explicit Penalty(int kicker = 0, uint32_t seed = 1) : g("2026-12-23T10:00:00", seed) {
        g.start();
        // Must come before the load, because the scene decides at that point which kicker stays.
        CharacterSelect::shared().characterSelected = kicker;
        // EXPECT and not ASSERT, since a fatal check returns from the function and can't be used
        // in a constructor. run() gives an empty string on success.
        EXPECT_EQ(g.run("load SoccerGamePlay"), "");
    }
    // Looked up at each call instead of stored, so it still finds the right component after a test
    // reloads the scene.
    FootballScript& ball() { return *g.component<FootballScript>("SoccerBall"); }
    SantaControls& santa() { return *g.component<SantaControls>("SoccerSanta"); }
    GameObject& net() { return *g.find("SoccerGoal/GoalPost"); }
    bool shown(const std::string& path) { return g.find(path)->activeInHierarchy(); }
    // A hidden box reads as an empty text, so old words left in it do not count as a message.
    std::string message() { return shown("Canvas/MessageBox") ? g.find("Canvas/MessageBox/ScoredText")->ui()->text : ""; }
    std::string text(const std::string& path) { return g.find(path)->ui()->text; }
    void seconds(float s) { ASSERT_EQ(g.run("seconds " + std::to_string(s)), ""); }
    int sounds(int index) {
        auto& plays = g.game->recorder().playsOf;
        // find avoids adding an empty entry to the recorder's counts. The index picks one of the
        // ball's sounds: the tests use 0 for the kick and 1 for the miss.
        auto it = plays.find({"SoccerBall", index});
        return it == plays.end() ? 0 : it->second;
    }
    // Aims at a place, stops the gauge at v and, when dive is given, makes
    // Santa dive there whatever he would choose.
    void aimAndStop(int place, float v, int dive = -1) {
        ASSERT_EQ(g.run("press Canvas/AimPad/Aim" + std::to_string(place)), "");
        ASSERT_EQ(g.run("press ShootButton"), "");
        // Written after the button press, because a moving gauge would overwrite it.
        g.find("Canvas/Gauge")->ui()->value = v;  // the stopped gauge holds its value
        // Every entry becomes the same dive, so whichever one Santa draws gives the wanted result.
        // A negative value leaves his list alone.
        if (dive >= 0) santa().directions.assign(6, kDives[dive]);
    }
    // A whole shot, back to ready; true when it scored.
    bool shot(int place, float v, int dive) {
        aimAndStop(place, v, dive);
        seconds(3.8f);  // past the miss check
        // Read before the reset, which clears the flag again.
        bool goal = ball().scored;
        // Brings the total to 5.4 seconds, just past the point where the aim buttons work again,
        // so shots can follow one another.
        seconds(1.6f);  // reset and ready again
        return goal;
    }
    // A goal as the ball's contact with the net reports it.
    void goal() { ball().onCollisionEnter(net()); }
};

}  // namespace

TEST(SoccerPenalty, AShotRunsOnItsTimings) {
    Penalty t;
    auto& b = t.ball();
    GameObject* kicker = t.g.find("SoccerKicker0");
    Vec3 start = b.transform().position();
    EXPECT_FALSE(t.shown("Canvas/Gauge"));
    EXPECT_FALSE(t.shown("Canvas/ShootButton"));
    // A value other than the starting speed of 1, so the check below proves that it is passed on
    // to the gauge's animator.
    b.sliderSpeed = 1.4f;

    ASSERT_EQ(t.g.run("press Canvas/AimPad/Aim4"), "");
    EXPECT_EQ(b.shootDir, 4);
    EXPECT_TRUE(t.shown("Canvas/Gauge"));
    EXPECT_TRUE(t.shown("Canvas/ShootButton"));
    EXPECT_FLOAT_EQ(t.g.find("Canvas/Gauge")->animator()->getFloat("speed"), 1.4f);
    // Once a place is chosen the aim buttons are locked, so the direction can't change while the
    // gauge runs.
    for (int i = 0; i < 6; ++i) {
        GameObject* aim = t.g.find("Canvas/AimPad/Aim" + std::to_string(i));
        EXPECT_FALSE(aim->ui()->interactable);
        EXPECT_FALSE(aim->animator()->enabled);
    }
    t.seconds(0.3f);  // the gauge moves
    ASSERT_EQ(t.g.run("press ShootButton"), "");
    float frozen = t.g.find("Canvas/Gauge")->ui()->value;
    ASSERT_EQ(t.g.run("press ShootButton"), "");  // a second tap does not kick again
    // Replaces whatever value the gauge stopped at with an accurate one, so the shot's force
    // doesn't depend on timing.
    t.g.find("Canvas/Gauge")->ui()->value = 1.0f;
    EXPECT_NE(frozen, 0.0f);
    // The kicker stands still for about a second after the tap: still Idle at 0.9, in Kick by
    // 1.05.
    t.seconds(0.9f);
    EXPECT_EQ(kicker->animator()->currentStateName(), "Idle");
    t.seconds(0.15f);
    EXPECT_EQ(kicker->animator()->currentStateName(), "Kick");
    Vec3 kickerStart = kicker->transform().position();
    kicker->transform().setPosition(kickerStart + Vec3(0, 0, 1));  // wherever the kick leaves the figure
    t.seconds(0.5f);                                               // 1.6 s
    // The run-up is under way but the ball has to lie still until the foot would reach it.
    EXPECT_LT(glm::length(b.rb->velocity()), 0.01f);
    EXPECT_EQ(t.sounds(0), 0);
    t.seconds(0.15f);  // 1.75 s: the kick
    EXPECT_GT(b.rb->velocity().z, 10.0f);
    EXPECT_EQ(t.sounds(0), 1);
    EXPECT_FALSE(t.shown("Canvas/Gauge"));
    EXPECT_FALSE(t.shown("Canvas/ShootButton"));
    std::string dive = t.g.find("SoccerSanta")->animator()->currentStateName();
    // Santa dives freely here, so only the prefix shared by the six dive names is checked.
    EXPECT_EQ(dive.rfind("Catch", 0), 0u) << dive;
    t.seconds(2.05f);  // 3.8 s
    // A goal or a miss depends on his dive, but either one has to show a message by now.
    EXPECT_NE(t.message(), "");
    t.seconds(1.0f);  // 4.8 s: the ball is back, without its trail
    EXPECT_LT(glm::distance(b.transform().position(), start), 0.05f);
    EXPECT_FALSE(b.tr->enabled);
    // The ball is armed for the next shot: contact with the net counts again and the last result
    // is cleared.
    EXPECT_TRUE(b.detectGoal);
    EXPECT_FALSE(b.scored);
    EXPECT_EQ(t.g.find("SoccerSanta")->transform().position(), t.santa().originalPos);
    EXPECT_EQ(t.sounds(0), 1);  // one kick for the two taps
    t.seconds(0.5f);            // 5.3 s: ready again
    EXPECT_TRUE(b.tr->enabled);
    EXPECT_EQ(t.message(), "");
    EXPECT_TRUE(t.g.find("Canvas/AimPad/Aim0")->ui()->interactable);
    EXPECT_EQ(kicker->transform().position(), kickerStart);  // put back 3 s after the kick began
}

TEST(SoccerPenalty, AccurateShotsScoreUnlessSantaDivesToThatPlace) {
    Penalty t;
    // Covers all 6 * 6 = 36 pairs of shot and dive; the six where both are equal must be saves and
    // the other thirty goals.
    for (int place = 0; place < 6; ++place)
        for (int dive = 0; dive < 6; ++dive) {
            ASSERT_EQ(t.g.run("load SoccerGamePlay"), "");  // a fresh scene is quicker than waiting for the reset
            t.aimAndStop(place, 1.0f, dive);
            t.seconds(3.8f);  // past the miss check
            bool goal = t.ball().scored;
            EXPECT_EQ(goal, place != dive) << "shot at " << place << ", Santa dives to " << kDives[dive];
            // The reload starts the score at 0, so a ball that touches the net more than once
            // would show here as 2 or more.
            EXPECT_EQ(t.ball().score, goal ? 1 : 0);  // one goal per shot at most
        }
    ASSERT_EQ(t.g.run("load SoccerGamePlay"), "");
    // The gauge's bounds are accurate too.
    EXPECT_TRUE(t.shot(0, 0.8f, 3));
    EXPECT_TRUE(t.shot(3, 1.1f, 0));
}

// Inside the window the force is unchanged: 0.8 to 1.1 for kickers 0 and 1, 0.4 to 1.5 for kicker
// 2. Below it the shot falls short, more so at the middle places 1 and 4. Above it the force grows
// with v, and place 1 gets four times v upwards, so 1.11 gives 4.44 and 1.51 gives 6.04.
TEST(SoccerPenalty, ForceMultipliersByGaugeValue) {
    struct Case {
        float v;
        int place, kicker;
        Vec3 m;
    } cases[] = {
        {0.8f, 0, 0, {1, 1, 1}},
        {1.1f, 5, 0, {1, 1, 1}},
        {0.95f, 1, 1, {1, 1, 1}},
        {0.79f, 1, 0, {1.5f, 0.5f, 0.2f}},
        {0.5f, 4, 1, {1.5f, 0.5f, 0.2f}},
        {0.79f, 0, 0, {1.5f, 1, 0.7f}},
        {0.0f, 3, 0, {1.5f, 1, 0.7f}},
        {1.11f, 1, 0, {1.11f, 4.44f, 1}},
        {2.0f, 4, 0, {2, 2, 1}},
        {1.5f, 2, 1, {1.5f, 1.5f, 1}},
        {0.4f, 2, 0, {1.5f, 1, 0.7f}},
        // Kicker 2's wider window, bounds included.
        {0.4f, 1, 2, {1, 1, 1}},
        {1.5f, 3, 2, {1, 1, 1}},
        {0.39f, 1, 2, {1.5f, 0.5f, 0.2f}},
        {1.51f, 1, 2, {1.51f, 6.04f, 1}},
        {1.6f, 5, 2, {1.6f, 1.6f, 1}},
    };
    for (auto& c : cases) {
        Vec3 m = FootballScript::forceMultipliers(c.v, c.place, c.kicker);
        // The distance between the two vectors checks the three factors at once and leaves room
        // for float rounding.
        EXPECT_NEAR(glm::distance(m, c.m), 0.0f, 1e-5) << "v " << c.v << " place " << c.place << " kicker " << c.kicker;
    }
}

TEST(SoccerPenalty, ShortAndLongShotsMissAndAMissEndsTheStreak) {
    Penalty t;
    ASSERT_TRUE(t.shot(2, 1.0f, 0));
    ASSERT_TRUE(t.shot(5, 1.0f, 2));
    EXPECT_EQ(t.ball().score, 2);
    // Two goals at 0.2 each on top of the starting speed of 1.
    EXPECT_FLOAT_EQ(t.ball().sliderSpeed, 1.4f);
    EXPECT_EQ(t.text("Canvas/Scoreboard/BestStreakText"), "2");
    struct Case {
        int place;
        float v;
    } misses[] = {{0, 0.3f}, {1, 0.2f}, {4, 1.9f}, {1, 1.5f}, {3, 1.6f}};
    for (auto& m : misses) {
        int missSounds = t.sounds(1);
        // (place + 3) % 6 sends Santa somewhere else, for example to 1 for a shot at 4. The miss
        // is therefore due to the force and not to a save.
        EXPECT_FALSE(t.shot(m.place, m.v, (m.place + 3) % 6)) << m.place << " at " << m.v;
        EXPECT_EQ(t.ball().score, 0);
        // A miss takes the gauge back to its first speed along with the streak.
        EXPECT_FLOAT_EQ(t.ball().sliderSpeed, 1.0f);
        EXPECT_EQ(t.sounds(1), missSounds + 1);
    }
    // The best streak outlives the misses, both in the ball and in the store.
    EXPECT_EQ(t.ball().bestScore, 2);
    EXPECT_EQ(Store::getInt("bestScore"), 2);
    EXPECT_EQ(t.text("Canvas/Scoreboard/GoalsText"), "0");
    // The miss message shows from the miss check to the ready state.
    t.aimAndStop(0, 0.2f, 3);
    t.seconds(3.8f);
    EXPECT_EQ(t.message(), "Missed");
    // A slow ball that reaches the net after the miss was called is no goal.
    t.goal();
    EXPECT_EQ(t.ball().score, 0);
}

TEST(SoccerPenalty, GiftsGrowWithTheStreakAndTheGaugeSpeedsUp) {
    Penalty t;
    auto& b = t.ball();
    // Gifts are a draw from 1 to 9 multiplied by the streak plus one: 1 to 9 at streak 0, and 6 to
    // 54 at streak 5.
    for (int streak : {0, 5}) {
        std::set<int> seen;
        // Enough draws for both ends of the range to turn up, which the checks on the smallest and
        // largest value depend on.
        for (int i = 0; i < 1500; ++i) {
            // Set back in each round, since the goal itself raises the score and would widen the
            // range.
            b.score = streak;
            // A goal disarms the ball until the reset; arming it by hand allows many goals without
            // playing out the shots.
            b.detectGoal = true;
            int before = b.giftsWon;
            t.goal();
            int gifts = b.giftsWon - before;
            seen.insert(gifts);
            if (i == 0) {
                EXPECT_EQ(t.message(), "Scored!!!\n\nYou have won " + std::to_string(gifts) + " more gifts from Santa");
            }
        }
        EXPECT_EQ(*seen.begin(), streak == 0 ? 1 : 6);
        EXPECT_EQ(*seen.rbegin(), streak == 0 ? 9 : 54);
        if (streak == 0) {
            EXPECT_EQ(seen.size(), 9u);
        }
    }
    EXPECT_EQ(Store::getInt("giftsWon"), b.giftsWon);
    EXPECT_EQ(t.text("Canvas/Scoreboard/GiftsWonText"), std::to_string(b.giftsWon));

    // Gauge speed: 0.2 more per goal while below 5, then it stays.
    Penalty u;
    auto& c = u.ball();
    float expect = 1;
    for (int goal = 1; goal <= 25; ++goal) {
        c.detectGoal = true;
        u.goal();
        // Takes the same float steps as the game. Twenty steps of 0.2 from 1 make 5 on paper, but
        // the float sum ends just below it, so one more step is taken and the speed settles near
        // 5.2.
        if (expect < 5) expect += 0.2f;
        EXPECT_FLOAT_EQ(c.sliderSpeed, expect) << goal;
        EXPECT_EQ(c.score, goal);
        EXPECT_EQ(c.bestScore, goal);
        u.goal();  // the same shot again: no second goal
        EXPECT_EQ(c.score, goal);
    }
    EXPECT_NEAR(c.sliderSpeed, 5.2f, 1e-4);
    EXPECT_EQ(Store::getInt("bestScore"), 25);
}

TEST(SoccerPenalty, CrossingThreeHundredUnlocksKickerOneWithACongratulation) {
    test::TestGame g;
    g.start();
    // One below the limit, so even the smallest win of a single gift crosses it. It is stored
    // before the load because the ball takes its total from the store when the scene starts.
    Store::setInt("giftsWon", 299);
    CharacterSelect::shared().characterSelected = 0;
    ASSERT_EQ(g.run("load SoccerGamePlay"), "");
    auto& b = *g.component<FootballScript>("SoccerBall");
    GameObject& net = *g.find("SoccerGoal/GoalPost");
    auto message = [&] {
        return g.find("Canvas/MessageBox")->activeInHierarchy() ? g.find("Canvas/MessageBox/ScoredText")->ui()->text : "";
    };
    const std::string congrats = "Congratulations!\nYou have unlocked a new character";
    EXPECT_EQ(b.giftsWon, 299);
    b.onCollisionEnter(net);
    EXPECT_EQ(Store::getInt("unlockedCharacters1"), 1);
    EXPECT_FALSE(Store::hasKey("unlockedCharacters2"));
    // Kicker 0 needs no unlocking, so no key is written for it, nor for kicker 2 whose limit is
    // still far off.
    EXPECT_FALSE(Store::hasKey("unlockedCharacters0"));
    // The steps around 4 and 6 seconds pin down both edges: the congratulation follows the goal's
    // own message at about 4 and is gone by 6.1.
    ASSERT_EQ(g.run("seconds 3.9"), "");
    EXPECT_NE(message(), congrats);
    ASSERT_EQ(g.run("seconds 0.2"), "");
    EXPECT_EQ(message(), congrats);
    ASSERT_EQ(g.run("seconds 1.8"), "");  // 5.9 s
    EXPECT_EQ(message(), congrats);
    ASSERT_EQ(g.run("seconds 0.2"), "");  // 6.1 s
    EXPECT_EQ(message(), "");
    // Later goals in the same visit do not congratulate again.
    b.detectGoal = true;
    b.onCollisionEnter(net);
    // Waits beyond the four-second mark at which the first congratulation appeared.
    ASSERT_EQ(g.run("seconds 4.5"), "");
    EXPECT_NE(message(), congrats);

    // One goal can unlock both.
    test::TestGame h;
    h.start();
    // With 1 to 9 gifts more the total passes 1000, above both limits, while neither kicker has
    // been unlocked yet.
    Store::setInt("giftsWon", 999);
    ASSERT_EQ(h.run("load SoccerGamePlay"), "");
    h.component<FootballScript>("SoccerBall")->onCollisionEnter(*h.find("SoccerGoal/GoalPost"));
    EXPECT_EQ(Store::getInt("unlockedCharacters1"), 1);
    EXPECT_EQ(Store::getInt("unlockedCharacters2"), 1);
}

TEST(SoccerPenalty, SantaChoosesHisDiveByKickerAndStreak) {
    struct Case {
        int kicker, streak;
        // 1/6 is an even choice among six places. 7/12 is half of the dives going straight to the
        // shot's place plus a sixth of the other half: 1/2 + 1/12. Kickers 1 and 2 get a share of
        // exactly 0, so against them Santa avoids the place at any streak.
        double share, tolerance;  // of dives to the shot's place
    } cases[] = {{0, 0, 1.0 / 6, 0.03}, {0, 4, 1.0 / 6, 0.03}, {0, 5, 7.0 / 12, 0.035}, {0, 9, 7.0 / 12, 0.035}, {1, 0, 0, 0}, {1, 7, 0, 0},
                 {2, 0, 0, 0},          {2, 12, 0, 0}};
    Penalty t;
    auto& santa = t.santa();
    Animator* anim = t.g.find("SoccerSanta")->animator();
    for (auto& c : cases) {
        CharacterSelect::shared().characterSelected = c.kicker;
        // For a share of 1/6 over 3000 dives the standard deviation is about 0.007, so a tolerance
        // of 0.03 is over four times that. A smaller n would need wider tolerances.
        const int n = 3000;
        int same = 0;
        std::array<int, 6> places{};
        for (int i = 0; i < n; ++i) {
            // Cycles through the places, so each is shot at 500 times and the share does not
            // favour one of them.
            int dir = i % 6;
            // Called directly, without a shot; the animator takes the new state at once, so no
            // frames are needed before reading it.
            santa.Catch(dir, c.streak);
            auto it = std::find(std::begin(kDives), std::end(kDives), anim->currentStateName());
            ASSERT_NE(it, std::end(kDives));
            int a = static_cast<int>(it - std::begin(kDives));
            same += a == dir;
            ++places[a];
        }
        EXPECT_NEAR(static_cast<double>(same) / n, c.share, c.tolerance) << "kicker " << c.kicker << " streak " << c.streak;
        for (int p : places) {
            // An even spread gives n / 6 = 500 dives for each place. Half of that is the floor,
            // which still catches a place that is left out.
            EXPECT_GT(p, n / 12) << "every place is dived to";
        }
    }
}

TEST(SoccerPenalty, CameraButtonStepsThroughTheCamerasAndWraps) {
    Penalty t;
    const char* cams[] = {"Main Camera", "SideCamera", "GoalCamera"};
    // Gives the index of the visible camera, or -1 when none or several are on, so a switch that
    // leaves the old one running fails too.
    auto shownCamera = [&] {
        int shown = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (t.shown(cams[i])) shown = i, ++count;
        return count == 1 ? shown : -1;
    };
    EXPECT_EQ(shownCamera(), 0);
    // Seven presses go round the three cameras twice and one step further, which tests the wrap
    // more than once.
    for (int press = 1; press <= 7; ++press) {
        ASSERT_EQ(t.g.run("press CameraButton"), "");
        EXPECT_EQ(shownCamera(), press % 3);
        EXPECT_EQ(t.ball().currentCamera, press % 3);
    }
}

TEST(SoccerPenalty, OnlyTheChosenKickerStaysAndMenuAndQuitPrompt) {
    for (int k = 0; k < 3; ++k) {
        // A new game for each kicker, since the choice takes effect when the scene loads.
        Penalty t(k);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.shown("SoccerKicker" + std::to_string(i)), i == k);
        }
        // The ball must hold the kicker that stays, because that is the figure it animates for the
        // shot.
        EXPECT_EQ(t.ball().boy.get(), t.g.find("SoccerKicker" + std::to_string(k)));
    }
    Penalty t;
    // The key is held for one frame and released, so a press and a release would both have been
    // seen.
    ASSERT_EQ(t.g.run("key down escape\nframes 1\nkey up escape\nframes 2"), "");
    EXPECT_EQ(t.g.game->activeSceneName(), "SoccerGamePlay");  // the back key does nothing here
    ASSERT_EQ(t.g.run("press QuitButton"), "");
    EXPECT_TRUE(t.shown("Canvas/QuitPrompt"));
    ASSERT_EQ(t.g.run("press NoButton"), "");
    EXPECT_FALSE(t.shown("Canvas/QuitPrompt"));
    ASSERT_EQ(t.g.run("press QuitButton\npress YesButton"), "");
    EXPECT_TRUE(t.g.game->quitRequested());
    // Another game, because the one above has already been asked to quit.
    Penalty m;
    // The extra frame lets the scene change take effect before the name is read.
    ASSERT_EQ(m.g.run("press MenuButton\nframes 1"), "");
    EXPECT_EQ(m.g.game->activeSceneName(), "SoccerCharacterSelect");
}
