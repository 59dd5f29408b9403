// The dance show: the warm-up, the show's controls, the floor's bounds, the
// dance list and the dances themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "TestGame.h"
#include "app/PlayerPrefsManager.h"
#include "common/SharedPause.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/Synth.h"
#include "games/dance/DanceList.h"
#include "games/dance/DanceTable.h"
#include "games/dance/SantaDanceSceneManager.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/UI.h"

using namespace hv;

namespace {

const char* kCorners[] = {"TopLeftButton", "TopRightButton", "ButtomLeftButton", "BottomRightButton"};

// Loads the dance scene with a fixed clock, a chosen random seed and chosen store values. Tests
// act through the game's text commands and read the result from the scene objects, from the
// manager's static state S() and from the recorder's play counts. Most start in the warm-up; those
// about the show itself call warmUp() first.
struct DanceShow {
    test::TestGame g;
    explicit DanceShow(uint32_t seed = 1, const std::map<std::string, int>& keys = {}) : g("2026-12-23T10:00:00", seed) {
        g.start();
        // Has to come before the scene loads: the dance list takes its locks from the store on
        // loading, and a later write shows up at the next visit.
        for (auto& [k, v] : keys) Store::setInt(k, v);
        EXPECT_EQ(g.run("load danceScene"), "");
    }
    SantaDanceSceneManager::Statics& S() { return SantaDanceSceneManager::S(); }
    bool active(const std::string& path) {
        GameObject* o = g.find(path);
        return o && o->activeInHierarchy();
    }
    std::string dance() { return g.find("Santa")->animator()->currentStateName(); }
    // Plays of a sound-list slot of the scene's manager object since the last call.
    int plays(int index) {
        // The recorder keeps running totals, so the last total seen for this slot is subtracted.
        // Calling plays() and dropping the result sets a new starting point: after totals of 10
        // and then 11, the second call gives 1.
        int n = g.game->recorder().playsOf[{"DanceManager", index}];
        int was = seen_[index];
        seen_[index] = n;
        return n - was;
    }
    // The names come without the "Canvas/" prefix, ready for the press command.
    std::vector<std::string> visibleCorners() {
        std::vector<std::string> out;
        for (auto* c : kCorners)
            if (active("Canvas/" + std::string(c))) out.push_back(c);
        return out;
    }
    // Taps whatever corner button is up, ten times, and lets the show start.
    void warmUp() {
        // Ten taps of 10 points fill the bar to 100. The frame after each tap lets the next corner
        // appear before the loop looks for it. Needs a show whose warm-up has not begun, or the
        // taps would not come out at ten.
        for (int i = 0; i < 10; ++i) {
            auto up = visibleCorners();
            ASSERT_FALSE(up.empty());
            ASSERT_EQ(g.run("press " + up.front() + "\nframes 1"), "");
        }
        g.frames(2);
        ASSERT_TRUE(S().danceON);
    }
    std::map<int, int> seen_;
};

}  // namespace

// Calls the tap handler directly, because a tapped corner goes away and the next needs a tick to
// appear. Nine calls give 90 points and a fill of 0.9, still short of the show.
TEST(DanceShow, TenTapsFillTheBarAndStartTheShowInTheNextTick) {
    DanceShow t;
    EXPECT_EQ(t.dance(), "Idle");
    EXPECT_FALSE(t.active("Canvas/ScrollViewBGPanel"));
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(t.g.run("call SantaDanceSceneManager buttonClick"), "");
    }
    t.g.frames(2);
    EXPECT_FLOAT_EQ(t.g.find("Canvas/LoadingBar")->ui()->fill, 0.9f);
    EXPECT_FALSE(t.S().danceON);
    EXPECT_TRUE(t.active("Canvas/LoadingText"));
    ASSERT_EQ(t.g.run("call SantaDanceSceneManager buttonClick"), "");
    // The tenth tap only raises the count; the manager compares it with the target in its tick, so
    // the flag is still down here.
    EXPECT_FALSE(t.S().danceON);
    t.g.frames(1);
    EXPECT_TRUE(t.S().danceON);
    EXPECT_EQ(t.S().tapCount, 100);
    for (auto* shown : {"Canvas/PauseButton", "Canvas/ZoomButton", "Canvas/ScrollViewBGPanel"}) {
        EXPECT_TRUE(t.active(shown)) << shown;
    }
    for (auto* gone : {"Canvas/LoadingText", "Canvas/LoadingBar", "Canvas/ZoomOutButton"}) {
        EXPECT_FALSE(t.active(gone)) << gone;
    }
    EXPECT_EQ(t.g.find("Canvas/ScrollViewBGPanel")->animator()->currentStateName(), "Dance List popup Animation");
    // Santa's animator takes up the opening dance one tick after the show has started.
    t.g.frames(1);
    EXPECT_EQ(t.dance(), std::string(kOpeningDance));
}

// All 14 taps count before a tick can look at them, giving 140. The tick that starts the show also
// brings the count back to 100.
TEST(DanceShow, MoreThanTenTapsInOneFrameStillLeaveAHundred) {
    DanceShow t;
    for (int i = 0; i < 14; ++i) {
        ASSERT_EQ(t.g.run("call SantaDanceSceneManager buttonClick"), "");
    }
    EXPECT_EQ(t.S().tapCount, 140);
    t.g.frames(1);
    EXPECT_EQ(t.S().tapCount, 100);
    EXPECT_TRUE(t.S().danceON);
}

TEST(DanceShow, WarmUpHidesPauseAndZoomAndShowsOneCornerAtATime) {
    DanceShow t;
    EXPECT_FALSE(t.active("Canvas/PauseButton"));
    EXPECT_FALSE(t.active("Canvas/ZoomButton"));
    // A command that fails returns its error text, so a non-empty result means the hidden button
    // could not be pressed.
    EXPECT_NE(t.g.run("press PauseButton"), "");  // hidden: no way to the pause menu
    EXPECT_FALSE(sharedPauseFlag());
    EXPECT_EQ(t.visibleCorners().size(), 1u);
    // The first call for a slot gives everything played since the scene loaded. The sum is checked
    // because the seed may pick any of the three tracks.
    EXPECT_EQ(t.plays(0) + t.plays(1) + t.plays(2), 1);  // one music track
}

TEST(DanceShow, AnUntappedCornerHidesAfterThreeSecondsAndTheNextShowsInTheFollowingTick) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        DanceShow t(seed);
        ASSERT_EQ(t.visibleCorners().size(), 1u);
        float shownAt = Time::timeSinceLevelLoad();
        // Run until the shown corner's hide comes due.
        int frames = 0;
        // goForNextButton goes up when a corner's hide runs and asks the next tick for a new
        // corner. The cap of 400 frames, over twice the three seconds expected, keeps the loop
        // from hanging.
        while (!t.S().goForNextButton && frames < 400) {
            ASSERT_EQ(t.visibleCorners().size(), 1u);
            t.g.frames(1), ++frames;
        }
        ASSERT_TRUE(t.S().goForNextButton);
        // The tolerance is three frames at 60 a second.
        EXPECT_NEAR(Time::timeSinceLevelLoad() - shownAt, 3.0f, 0.05f);
        EXPECT_TRUE(t.visibleCorners().empty());
        t.g.frames(1);
        EXPECT_EQ(t.visibleCorners().size(), 1u);
        EXPECT_FALSE(t.S().goForNextButton);
    }
}

// Showing a corner books its hide three seconds later, and a tap does not cancel that booking. The
// test follows the leftover hide and what it does to the corner that came after.
TEST(DanceShow, ATappedCornerHidesAtOnceAndItsThreeSecondHideStillRuns) {
    DanceShow t;
    float shownAt = Time::timeSinceLevelLoad();
    std::string first = t.visibleCorners().at(0);
    ASSERT_EQ(t.g.run("press " + first + "\nframes 2"), "");
    EXPECT_EQ(t.S().tapCount, 10);
    EXPECT_EQ(t.plays(3), 1);
    // The tap's hide ran and the next corner is up (maybe the same one again).
    ASSERT_EQ(t.visibleCorners().size(), 1u);
    std::string second = t.visibleCorners()[0];
    // The first corner's own hide still comes due 3 s after it was shown and
    // calls for another corner, while a second one in another corner stays.
    int frames = 0;
    while (!t.S().goForNextButton && frames++ < 400) t.g.frames(1);
    EXPECT_NEAR(Time::timeSinceLevelLoad() - shownAt, 3.0f, 0.05f);
    // If the same corner was picked again, the old hide takes it down early, so staying up can be
    // expected only of a different one.
    if (second != first) {
        EXPECT_TRUE(t.active("Canvas/" + second));
    }
    t.g.frames(1);
    EXPECT_FALSE(t.S().goForNextButton);
    // At least one, not exactly one: the second corner may still be up beside the one the leftover
    // hide called for.
    EXPECT_GE(t.visibleCorners().size(), 1u);
}

TEST(DanceShow, WhilePausedZoomAndThePanelButtonsDoNothingButTheZoomClick) {
    DanceShow t;
    t.warmUp();
    // Discards the clicks of the warm-up taps, so the counts below start at the pause press.
    t.plays(3);
    ASSERT_EQ(t.g.run("press PauseButton\nframes 1"), "");
    EXPECT_TRUE(sharedPauseFlag());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(t.active("Canvas/PausePanel"));
    for (auto* hidden : {"Canvas/PauseButton", "Canvas/ZoomButton", "Canvas/ZoomOutButton"}) {
        EXPECT_FALSE(t.active(hidden)) << hidden;
    }
    // This one click belongs to the pause button itself.
    EXPECT_EQ(t.plays(3), 1);
    std::string panelState = t.g.find("Canvas/ScrollViewBGPanel")->animator()->currentStateName();
    ASSERT_EQ(t.g.run("call SantaDanceSceneManager zoomButtonFunction"), "");
    // The zoom handler clicks before it looks at the pause flag, so the sound comes although
    // nothing zooms. The two panel handlers below stay silent.
    EXPECT_EQ(t.plays(3), 1);
    EXPECT_FALSE(t.S().zoomed);
    for (auto* op : {"minimizePanel", "maximizePanel"}) {
        ASSERT_EQ(t.g.run(std::string("call SantaDanceSceneManager ") + op), "");
    }
    EXPECT_EQ(t.plays(3), 0);
    EXPECT_FALSE(t.active("Canvas/MaximizeButton"));
    EXPECT_EQ(t.g.find("Canvas/ScrollViewBGPanel")->animator()->currentStateName(), panelState);
    // Not paused, once the menu has faded out, they work.
    ASSERT_EQ(t.g.run("press ContinueButton\nseconds 0.3\npress MinimizeButton\nseconds 0.5"), "");
    EXPECT_TRUE(t.active("Canvas/MaximizeButton"));
    EXPECT_FALSE(t.active("Canvas/ScrollViewBGPanel"));
    ASSERT_EQ(t.g.run("press MaximizeButton\nseconds 0.5"), "");
    EXPECT_TRUE(t.active("Canvas/ScrollViewBGPanel"));
    EXPECT_FALSE(t.active("Canvas/MaximizeButton"));
}

// Zoom is kept in a static flag while pausing hides both zoom buttons, so Continue has to choose
// which of the two to bring back.
TEST(DanceShow, PausingWhileZoomedAndContinuingShowsZoomOut) {
    DanceShow t;
    t.warmUp();
    Vec3 far = Camera::main()->gameObject().transform().position();
    ASSERT_EQ(t.g.run("press ZoomButton\nseconds 1"), "");
    EXPECT_TRUE(t.S().zoomed);
    EXPECT_EQ(Camera::main()->gameObject().animator()->currentStateName(), "cameraAnimation");
    // Compares distances from the world's origin, which is where Santa stands in the middle of the
    // floor.
    EXPECT_LT(glm::length(Camera::main()->gameObject().transform().position()), glm::length(far));
    ASSERT_EQ(t.g.run("press PauseButton\nframes 1\npress ContinueButton\nseconds 0.3"), "");
    EXPECT_FALSE(sharedPauseFlag());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(t.active("Canvas/ZoomOutButton"));
    EXPECT_FALSE(t.active("Canvas/ZoomButton"));
    EXPECT_TRUE(t.active("Canvas/PauseButton"));
    ASSERT_EQ(t.g.run("press ZoomOutButton\nseconds 1"), "");
    EXPECT_FALSE(t.S().zoomed);
    EXPECT_TRUE(t.active("Canvas/ZoomButton"));
    Vec3 back = Camera::main()->gameObject().transform().position();
    EXPECT_NEAR(glm::length(back - far), 0.0f, 1e-3);
}

// The restart is made from a paused show, with the time scale at 0, the shared pause flag up and
// 100 points in static state that outlives the scene. Each has to be reset: a leftover pause would
// freeze the warm-up and leftover points would skip it.
TEST(DanceShow, RestartFromThePauseMenuGivesARunningWarmUp) {
    DanceShow t;
    t.warmUp();
    ASSERT_EQ(t.g.run("press PauseButton\nframes 1\npress RestartButton\nframes 2"), "");
    EXPECT_EQ(t.g.game->activeSceneName(), "danceScene");
    EXPECT_FALSE(sharedPauseFlag());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(t.S().danceON);
    EXPECT_EQ(t.S().tapCount, 0);
    EXPECT_EQ(t.dance(), "Idle");
    EXPECT_EQ(t.visibleCorners().size(), 1u);
    EXPECT_FALSE(t.active("Canvas/PauseButton"));
}

TEST(DanceShow, MenuAndPlayLeaveForTheHubAndTheCurrentChainGame) {
    struct Case {
        const char* button;
        bool unlocked;
        const char* scene;
    } cases[] = {
        {"MenuButton", false, "menuScene"},
        {"PlayGamesButton", false, "packingGiftsScene"},
        {"PlayGamesButton", true, "runningReindeerScene"},
    };
    for (auto& c : cases) {
        DanceShow t;
        t.warmUp();
        auto& p = PlayerPrefsManager::S();
        // The four locks are set together, so the cases cover the two ends of the chain: nothing
        // unlocked leads to its first game, everything unlocked to its last.
        p.wrappingGiftsSceneIsUnlocked = p.santaSantaSackSceneIsUnlocked = p.craneSceneIsUnlocked = p.reindeerSceneIsUnlocked = c.unlocked;
        // The menu button sits in the pause menu, so the show must be paused before it can be
        // pressed. The play button is reached from the running show.
        if (std::string(c.button) == "MenuButton") {
            ASSERT_EQ(t.g.run("press PauseButton\nframes 1"), "");
        }
        ASSERT_EQ(t.g.run(std::string("press ") + c.button + "\nframes 2"), "");
        EXPECT_EQ(t.g.game->activeSceneName(), c.scene) << c.button;
    }
}

TEST(DanceShow, TheFloorsBoundsPutSantaBackInTheMiddle) {
    DanceShow t;
    t.warmUp();
    GameObject* santa = t.g.find("Santa");
    GameObject* bound = t.g.find("DanceFloor/BoundLeft");
    // Placed relative to the bound rather than at fixed coordinates, so the overlap holds if the
    // floor changes size. Santa should then be set back at the origin.
    santa->transform().setPosition(bound->transform().position() + Vec3(0.3f, -1.5f, 0));
    t.g.frames(3);
    EXPECT_NEAR(glm::length(santa->transform().position()), 0.0f, 1e-5);
}

// In the second case the 1 opens headspin_5, while 2 and -1 leave their dances locked. The 2 even
// locks salsa_dancing_16, open by default, whereas salsa_dancing_17 has no key and keeps its
// default.
TEST(DanceList, FirstStartOnlySixteenAndSeventeenArePlayable) {
    // A key holding anything but 1 is locked, also for a dance open from the start.
    struct Case {
        std::map<std::string, int> keys;
        std::set<std::string> playable;
    } cases[] = {
        {{}, {"salsa_dancing_16", "salsa_dancing_17"}},
        {{{"headspin_5", 1}, {"hiphop_dancing_10", 2}, {"salsa_dancing_16", 2}, {"wave_hiphop_19", -1}},
         {"headspin_5", "salsa_dancing_17"}},
    };
    for (auto& c : cases) {
        DanceShow t(1, c.keys);
        for (auto& d : kDances) {
            std::string name(d.name);
            bool open = c.playable.count(name) > 0;
            EXPECT_EQ(DanceList::isPlayable(name), open) << name;
            GameObject* b = t.g.find("Canvas/ScrollViewBGPanel/" + name);
            ASSERT_TRUE(b) << name;
            // The button's second child is its lock mark, shown exactly when the dance cannot be
            // played. The picture and the rule are checked together so they cannot drift apart.
            EXPECT_EQ(b->child(1)->activeSelf(), !open) << name;
        }
    }
}

TEST(DanceList, APlayableDanceSwitchesSantaALockedOneExplainsAndKeepsTheDance) {
    DanceShow t;
    t.warmUp();
    // Slot 3 is the button click, slot 4 the sound for a locked dance. Both are read here to drop
    // the warm-up's taps from the counts.
    t.plays(3), t.plays(4);
    ASSERT_EQ(t.g.run("press salsa_dancing_17\nframes 1"), "");
    EXPECT_EQ(t.dance(), "salsa_dancing_17");
    EXPECT_EQ(t.plays(3), 1);
    EXPECT_EQ(t.plays(4), 0);
    EXPECT_FALSE(t.active("Canvas/PlayMoreGamePanel"));
    ASSERT_EQ(t.g.run("press jazz_dancing_13\nframes 1"), "");
    EXPECT_EQ(t.dance(), "salsa_dancing_17");
    EXPECT_EQ(t.plays(3), 1);
    // A locked dance gives both sounds, a playable one just the click.
    EXPECT_EQ(t.plays(4), 1);
    EXPECT_TRUE(t.active("Canvas/PlayMoreGamePanel"));
    ASSERT_EQ(t.g.run("press CloseButton\nframes 1"), "");
    EXPECT_FALSE(t.active("Canvas/PlayMoreGamePanel"));
    EXPECT_EQ(t.plays(3), 1);
}

TEST(DanceList, WhilePausedNoTapHasAnyEffect) {
    DanceShow t;
    t.warmUp();
    ASSERT_EQ(t.g.run("press salsa_dancing_16\nframes 1\npress PauseButton\nframes 1"), "");
    t.plays(3), t.plays(4);
    // The buttons are under the pause menu: call them as their taps would.
    for (auto* dance : {"salsa_dancing_17", "jazz_dancing_13"}) {
        // The handler is called without an argument, so the button is made the selected one first,
        // as a tap would leave it. One dance is playable and one locked, so both branches are
        // tried.
        UI::setSelected(t.g.find(std::string("Canvas/ScrollViewBGPanel/") + dance));
        ASSERT_EQ(t.g.run("call DanceList danceListButtonsFunction\ncall DanceList OKAY"), "");
    }
    ASSERT_EQ(t.g.run("call DanceList closePlayMoreGamePanel\nframes 1"), "");
    EXPECT_EQ(t.dance(), "salsa_dancing_16");
    EXPECT_EQ(t.plays(3), 0);
    EXPECT_EQ(t.plays(4), 0);
    EXPECT_FALSE(t.active("Canvas/PlayMoreGamePanel"));
}

TEST(DanceList, ADanceUnlockedElsewhereShowsUpAtTheNextVisit) {
    DanceShow t;
    EXPECT_FALSE(DanceList::isPlayable("breakdance_1990_1"));
    Store::setInt("breakdance_1990_1", 1);  // as a workshop game writes it
    // Still locked although the store already says 1: the list keeps what it read when the scene
    // loaded. Loading another scene and coming back makes it read again.
    EXPECT_FALSE(DanceList::isPlayable("breakdance_1990_1"));
    ASSERT_EQ(t.g.run("load packingGiftsScene\nframes 2\nload danceScene"), "");
    EXPECT_TRUE(DanceList::isPlayable("breakdance_1990_1"));
    EXPECT_FALSE(t.g.find("Canvas/ScrollViewBGPanel/breakdance_1990_1")->child(1)->activeSelf());
}

TEST(Dances, TheTwentyDancesKeyTwentyDifferentMotions) {
    test::TestGame g;
    g.start();
    auto c = animController(*g.game, "santaDance");
    std::vector<std::string> names = {std::string(kOpeningDance)};
    for (auto& d : kDances) names.push_back(std::string(d.name));
    // Each dance sampled: every curve's value at sixteen points of its loop.
    std::vector<std::vector<float>> motion;
    for (auto& n : names) {
        const AnimState* s = c->state(n);
        ASSERT_TRUE(s && s->clip && s->loop) << n;
        EXPECT_GE(s->length(), 0.9f) << n;
        EXPECT_LE(s->length(), 4.0f) << n;
        std::map<std::string, Vec3> at;
        std::vector<float> m;
        // Samples at k/16 of the loop, so a 1.6 s dance is read at 0, 0.1 and so on up to 1.5 s.
        // The end is left out because in a loop it meets the start.
        for (int k = 0; k < 16; ++k)
            for (auto& cv : s->clip->curves) {
                Vec3 v = cv.sample(s->length() * k / 16.0f);
                m.insert(m.end(), {v.x, v.y, v.z});
            }
        motion.push_back(m);
    }
    for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b) {
            // The values are compared place by place up to the shorter list, since dances may have
            // different numbers of curves.
            size_t n = std::min(motion[a].size(), motion[b].size());
            float diff = 0;
            for (size_t i = 0; i < n; ++i) diff += std::fabs(motion[a][i] - motion[b][i]);
            // The mean difference per value must be above 2. Two dances that differ by 4 in half
            // their values and agree in the rest come to exactly 2 and would fail.
            EXPECT_GT(diff / n, 2.0f) << names[a] << " and " << names[b] << " move alike";
        }
}

TEST(Dances, ANewDanceBlendsInFromThePoseSantaIsIn) {
    DanceShow t;
    t.warmUp();
    ASSERT_EQ(t.g.run("seconds 0.6"), "");
    GameObject* arm = t.g.find("Santa/Pelvis/Torso/ShoulderR");
    Quat before = arm->transform().localRotation();
    ASSERT_EQ(t.g.run("press salsa_dancing_17"), "");
    // At once: still the old pose, not the new dance's first key.
    auto c = animController(*t.g.game, "santaDance");
    const AnimState* s = c->state("salsa_dancing_17");
    // Without a blend time the new dance would take over at once and there would be nothing to
    // check.
    ASSERT_GT(s->blend, 0.0f);
    // The absolute value is needed because a quaternion and its negative are the same rotation. A
    // dot product of 0.999 allows about 5 degrees between the poses; the 0.9999 further down
    // allows about 1.6.
    EXPECT_GT(std::fabs(glm::dot(arm->transform().localRotation(), before)), 0.999f);
    // After the blend time the dance alone moves the joint.
    ASSERT_EQ(t.g.run("seconds 0.5"), "");
    const AnimCurve* curve = nullptr;
    for (auto& cv : s->clip->curves)
        if (cv.path == "Pelvis/Torso/ShoulderR") curve = &cv;
    ASSERT_TRUE(curve);
    // The state's time keeps running past the end of the clip, so it is wrapped: 2.5 s into a 2 s
    // loop samples the curve at 0.5 s.
    Quat want = quatFromEuler(curve->sample(std::fmod(t.g.find("Santa")->animator()->stateTime(), s->length())));
    EXPECT_GT(std::fabs(glm::dot(arm->transform().localRotation(), want)), 0.9999f);
}

TEST(DanceShow, NeverMoreThanTwoCornerButtonsAtOnce) {
    // A player who taps each button after a while, sometimes at once and
    // sometimes just before it would go, so the hides of tapped corners
    // still come due while new buttons are up.
    int mostSeen = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        DanceShow t(seed);
        std::map<std::string, int> upSince;
        // Seconds a corner stays up before the player taps it. All are under three, so each tap
        // comes before that corner's own hide is due.
        const double waits[] = {0.4, 2.6, 1.2, 2.9, 0.7, 2.2, 1.8, 0.5, 2.8, 1.0};
        int taps = 0;
        for (int frame = 0; frame < 60 * 60 && !t.S().danceON; ++frame) {
            auto up = t.visibleCorners();
            ASSERT_LE(up.size(), 2u) << "at frame " << frame;
            mostSeen = std::max(mostSeen, static_cast<int>(up.size()));
            // try_emplace keeps the frame in which the corner was first seen; assigning would
            // restart its wait at every look.
            for (auto& c : up) upSince.try_emplace(c, frame);
            // Forgets corners that have gone, so one that returns later is timed from its new
            // appearance.
            std::erase_if(upSince, [&](auto& e) { return std::find(up.begin(), up.end(), e.first) == up.end(); });
            std::string due;
            // The seed shifts where the waits begin: with seed 1 and no taps yet, the wait is 2.6
            // s, or 156 frames. If two corners are due, the later by name is tapped and the other
            // waits for a later look.
            for (auto& [c, since] : upSince)
                if (frame - since >= static_cast<int>(waits[(taps + seed) % 10] * 60)) due = c;
            if (!due.empty()) {
                ASSERT_EQ(t.g.run("press " + due + "\nframes 1"), "");
                // The same corner may be up again after this one frame. The sweep above would then
                // not notice that it had gone, and it would keep its old start time.
                upSince.erase(due);
                ++taps;
            } else {
                t.g.frames(1);
            }
        }
        EXPECT_TRUE(t.S().danceON);
    }
    // Proves that the limit is really reached in some run; otherwise the check for at most two
    // could pass without two ever being up.
    EXPECT_EQ(mostSeen, 2) << "now and then two are up";
}

TEST(DanceShow, TheMusicIsWholePiecesThatLoopThroughTheShow) {
    registerGameComponents(registry());
    DanceShow t;
    // The first three sources are the music tracks; the click and the locked-dance sound come
    // after them.
    auto sources = t.g.find("DanceManager")->audioSources();
    ASSERT_GE(sources.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sources[i]->clip);
        EXPECT_TRUE(sources[i]->loop);
        auto clip = Synth::clip(sources[i]->clip);
        EXPECT_TRUE(Synth::known(sources[i]->clip)) << "its own piece, not a stand-in";
        EXPECT_GE(clip->seconds(), 45.0);
        // Music all the way through: no second of it is near silence.
        const size_t second = static_cast<size_t>(clip->rate);
        // One-second windows that start half a second apart: 0 to 1 s, 0.5 to 1.5 s and so on. The
        // overlap catches a quiet stretch that straddles two whole seconds. A remainder shorter
        // than a second at the end is not measured.
        for (size_t at = 0; at + second <= clip->samples.size(); at += second / 2) {
            double sum = 0;
            for (size_t k = at; k < at + second; ++k) sum += static_cast<double>(clip->samples[k]) * clip->samples[k];
            // The root mean square of the window is its average loudness, so a single loud sample
            // cannot hide a silent second.
            ASSERT_GT(std::sqrt(sum / static_cast<double>(second)), 0.03) << "quiet at " << static_cast<double>(at) / clip->rate << " s";
        }
    }
    // One track is playing and still plays long after the warm-up.
    t.warmUp();
    // A piece of the shortest length allowed above, 45 s, has to start over three times in this
    // span, so a track of that length that did not loop would have stopped.
    ASSERT_EQ(t.g.run("seconds 150"), "");
    int playing = 0;
    // Adds 1 for each track that is playing, so the sum also catches a second one started on top
    // of the first.
    for (int i = 0; i < 3; ++i) playing += sources[i]->isPlaying();
    EXPECT_EQ(playing, 1);
}
