// Animation players driven by controller files (tests/assets/physics/animations
// and the game's own assets/animations).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PhysicsTestSupport.h"
#include "engine/animation/AnimationController.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Registry.h"
#include "platform/Renderer.h"
#include "platform/UI.h"

using namespace hv;
using hv::test::PhysicsGame;

namespace {

// Starts every test in the "anim" scene and gives short access to its objects. The accessors
// dereference what find returns without a check, so the scene has to contain Box and Canvas/Panel;
// the panel is found even while it is hidden.
struct AnimGame : PhysicsGame {
    AnimGame() { startIn("anim"); }
    GameObject& box() { return *find("Box"); }
    Animator& boxAnim() { return *box().animator(); }
    GameObject& panel() { return *find("Canvas/Panel"); }
    Animator& panelAnim() { return *panel().animator(); }
    float z() { return box().transform().localPosition().z; }
};

// Uses a new game for each scene, so one failed load cannot colour the message of the next.
std::string loadError(const std::string& scene) {
    PhysicsGame g;
    g.start();
    return g.loadError(scene);
}

}  // namespace

// Move takes the box from z 10 to 0 in 1 s at an even pace, which is where the expected 5 at half
// a second comes from. After 1.5 s the clip is over and z must be exactly the last key's value.
TEST(Animator, DefaultStatePlaysAndHoldsItsLastFrame) {
    AnimGame g;
    EXPECT_EQ(g.boxAnim().currentStateName(), "Move");
    g.seconds(0.5);
    EXPECT_NEAR(g.z(), 5.0f, 0.2f);
    g.seconds(1);
    EXPECT_EQ(g.z(), 0.0f);
    EXPECT_EQ(g.boxAnim().currentStateName(), "Move") << "a held state stays";
    // Once held, the game's own moves are not undone.
    g.box().transform().setLocalPosition({0, 0, -3});
    g.frames(5);
    EXPECT_EQ(g.z(), -3.0f);
    // Playing it again starts it again at once.
    g.boxAnim().play("Move");
    // No frame has run since play, so the start position and the zero time must have been applied
    // by play itself.
    EXPECT_EQ(g.z(), 10.0f);
    EXPECT_EQ(g.boxAnim().stateTime(), 0.0f);
}

TEST(Animator, BoolParameterTransitionStopsTheBox) {
    AnimGame g;
    // A quarter of a second in, z is about 7.5; the check for more than 6 below leaves room for
    // the frame in which the transition is taken.
    g.seconds(0.25);
    g.boxAnim().setBool("Stop", true);
    g.frames(1);
    EXPECT_EQ(g.boxAnim().currentStateName(), "Stopped");
    float stoppedAt = g.z();
    EXPECT_GT(stoppedAt, 6.0f);
    g.seconds(1);
    EXPECT_EQ(g.z(), stoppedAt);
    // The transition leaves only from "Move": playing another state with the
    // bool still set stays there.
    g.boxAnim().play("Slide");
    g.frames(3);
    EXPECT_EQ(g.boxAnim().currentStateName(), "Slide");
    // Scripts see the state in the dump.
    auto dump = g.dump();
    // Stays false when no object in the dump has the path "Box", so a missing box fails the test
    // as well as a wrong state.
    bool seen = false;
    for (auto& o : dump["objects"])
        if (o["path"] == "Box") seen = o["animator"]["state"] == "Slide" && o["animator"]["enabled"] == true;
    EXPECT_TRUE(seen);
}

TEST(Animator, NextStateAfterTheClipEndsAndLoops) {
    AnimGame g;
    g.seconds(1.2);  // at rest at z 0
    g.boxAnim().play("Shake");
    g.seconds(0.25);
    EXPECT_EQ(g.boxAnim().currentStateName(), "Shake");
    EXPECT_NEAR(g.box().transform().localEulerAngles().z, 10.0f, 1.0f);
    g.seconds(0.3);
    // Shake (0.5 s) went on to Move, which carries the box from z 10 again.
    EXPECT_EQ(g.boxAnim().currentStateName(), "Move");
    // 0.25 + 0.3 = 0.55 s have passed since play. Shake used 0.5 s of it and the remaining 0.05 s
    // is carried over into Move, which puts z at 10 - 0.5 = 9.5.
    EXPECT_NEAR(g.boxAnim().stateTime(), 0.05f, 0.02f);
    EXPECT_NEAR(g.z(), 9.5f, 0.2f);

    // A looping state wraps around: 1.25 s into a 1 s clip is 0.25.
    g.boxAnim().play("Slide");
    g.seconds(1.25);
    EXPECT_NEAR(g.box().transform().localPosition().x, 0.25f, 0.02f);
    EXPECT_EQ(g.boxAnim().currentStateName(), "Slide");
}

TEST(Animator, ClipEventsCallOperationsOncePerPass) {
    AnimGame g;
    auto& probe = *g.box().getComponent<test::AnimEventProbe>();
    g.boxAnim().play("Shake");
    g.seconds(0.2);
    // Checking at 0.2 s and again at 0.3 s pins the event between the two, so it may fire neither
    // at the start of the clip nor only at its end.
    EXPECT_EQ(probe.hits, 0);
    g.seconds(0.1);
    EXPECT_EQ(probe.hits, 1);
    g.seconds(1);  // on into Move, which has no events
    EXPECT_EQ(probe.hits, 1);
    // A loop passes its events again on every round, time 0 included.
    g.boxAnim().play("Slide");
    g.seconds(2.25);
    // 2.25 s of a 1 s loop begins three rounds and completes two. The sum fits an event adding 1
    // at time 0 and another adding 10 later in the round, so the third round has given only its 1.
    EXPECT_EQ(probe.added, 1 + 10 + 1 + 10 + 1);
}

TEST(Animator, SwitchedOffPlayerFreezes) {
    AnimGame g;
    g.seconds(0.3);
    g.boxAnim().enabled = false;
    // Position and state time are both kept, since a player could hold the box still while its
    // clock ran on and then jump when switched back on.
    float z = g.z();
    float t = g.boxAnim().stateTime();
    g.seconds(0.5);
    EXPECT_EQ(g.z(), z);
    EXPECT_EQ(g.boxAnim().stateTime(), t);
    g.boxAnim().enabled = true;
    g.seconds(0.2);
    // The clip lowers z by 10 a second, so 0.2 s is worth about 2; asking for more than 1 leaves
    // room for frame steps.
    EXPECT_LT(g.z(), z - 1.0f);
}

// The box serves as the control here. It had played one sixtieth of a second before time stopped,
// so its z must still be 10 less 10/60 after 0.6 s of panel animation.
TEST(Animator, UiAlphaActiveFlagsAndPathsUnscaledTime) {
    AnimGame g;
    // The panel's controller plays on unscaled time, so it runs while paused.
    g.game->setTimeScale(0);
    ASSERT_FALSE(g.panel().activeSelf());
    g.panelAnim().play("Appear");
    EXPECT_TRUE(g.panel().activeSelf()) << "the clip's first frame shows the panel at once";
    EXPECT_EQ(g.panel().ui()->alpha, 0.0f);
    GameObject& title = *g.find("Canvas/Panel/Title");
    g.seconds(0.1);
    EXPECT_FALSE(title.activeSelf());
    // The figures fit an even 0.5 s appearance that is one fifth done: alpha is 0.2, and the
    // offset has covered a fifth of the way from -300 to 0.
    EXPECT_NEAR(g.panel().ui()->alpha, 0.2f, 0.04f);
    EXPECT_NEAR(g.panel().ui()->rect.offset.y, -240.0f, 12.0f) << "slides up as it fades in";
    g.seconds(0.5);
    EXPECT_TRUE(title.activeSelf());
    EXPECT_EQ(g.panel().ui()->alpha, 1.0f);
    EXPECT_EQ(g.panel().ui()->rect.offset, Vec2(0, 0));
    // The box's controller uses game time: it stood still meanwhile.
    EXPECT_EQ(g.z(), 10.0f - 10.0f / 60.0f);

    g.panelAnim().play("Fade");
    g.seconds(0.25);
    EXPECT_NEAR(g.panel().ui()->alpha, 0.5f, 0.05f);
    g.seconds(0.3);
    // By now 0.55 s of the fade have passed, so the clip has reached its end and switched the
    // panel off.
    EXPECT_FALSE(g.panel().activeSelf());
    EXPECT_EQ(g.panel().ui()->alpha, 0.0f);
}

TEST(Animator, FloatParameterSpeedsAStateAndDrivesTransitions) {
    AnimGame g;
    // Shown by hand, because the player of a hidden panel does not run.
    g.panel().setActive(true);
    g.panelAnim().play("Gauge");
    g.panelAnim().setFloat("speed", 2);
    g.seconds(0.25);
    // At speed 2, a quarter of a second plays 0.5 s of the clip. At the start value of 1 the gauge
    // would read about 0.25, well outside the tolerance.
    EXPECT_NEAR(g.find("Canvas/Panel/Gauge")->ui()->value, 0.5f, 0.04f);
    // Switched off, the gauge keeps its value.
    g.panelAnim().enabled = false;
    float v = g.find("Canvas/Panel/Gauge")->ui()->value;
    g.seconds(0.3);
    EXPECT_EQ(g.find("Canvas/Panel/Gauge")->ui()->value, v);

    // Float conditions: the lamp brightens above 0.5 and dims below.
    GameObject& lamp = *g.find("Lamp");
    Animator& a = *lamp.animator();
    // Parameters belong to each player: the panel keeps its speed of 2 even when switched off, and
    // the lamp has its own power, still at 0.
    EXPECT_EQ(g.panelAnim().getFloat("speed"), 2.0f);
    EXPECT_EQ(a.getFloat("power"), 0.0f);
    a.enabled = true;
    g.frames(1);
    EXPECT_EQ(a.currentStateName(), "Dim");
    EXPECT_FLOAT_EQ(lamp.light()->intensity, 0.2f);
    a.setFloat("power", 1);
    g.seconds(0.5);
    EXPECT_EQ(a.currentStateName(), "Bright");
    EXPECT_NEAR(lamp.light()->intensity, 1.1f, 0.1f);
    EXPECT_NEAR(lamp.camera()->fieldOfView, 45.0f, 2.0f);
    a.setFloat("power", 0);
    // One frame is enough both to change state and to reach exactly 0.2, so the transition does
    // not blend the two states over time.
    g.frames(1);
    EXPECT_EQ(a.currentStateName(), "Dim");
    EXPECT_FLOAT_EQ(lamp.light()->intensity, 0.2f);
}

TEST(Animator, UnsetParametersReadTheControllersStartValues) {
    AnimGame g;  // the panel is hidden: its player has never run
    // A plain default would be 0, so the 1 shows that the value was read from the controller.
    EXPECT_EQ(g.panelAnim().getFloat("speed"), 1.0f);
    EXPECT_FALSE(g.boxAnim().getBool("Stop"));
}

TEST(Animator, UnknownStateIsLoggedAndItsNameKept) {
    AnimGame g;
    g.seconds(0.2);
    // Taken while Move is still under way, at about z 8, so an unchanged z afterwards shows that
    // an unknown state stops the old clip instead of letting it run on.
    float z = g.z();
    g.boxAnim().play("Dance");
    EXPECT_EQ(g.boxAnim().currentStateName(), "Dance");
    g.seconds(0.2);
    EXPECT_EQ(g.z(), z);
    bool logged = false;
    auto dump = g.dump();
    for (auto& line : dump["log"]) logged = logged || line.get<std::string>().find("no state \"Dance\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(Animator, SceneLoadErrorsNameTheControllerAndTheBodyParts) {
    std::string e = loadError("badController");
    // Each message is searched twice, for the bad value and for the object that carries it, since
    // either one alone would not lead an author to the spot in the scene.
    EXPECT_NE(e.find("noSuchController"), std::string::npos) << e;
    EXPECT_NE(e.find("Thing"), std::string::npos) << e;
    e = loadError("badState");
    EXPECT_NE(e.find("Flying"), std::string::npos) << e;
    // The physics parts are checked the same way.
    e = loadError("badCollider");
    EXPECT_NE(e.find("direction"), std::string::npos) << e;
    EXPECT_NE(e.find("Stick"), std::string::npos) << e;
    e = loadError("badMass");
    EXPECT_NE(e.find("mass"), std::string::npos) << e;
}

// Every case holds a single mistake, and expected is a piece of text its error message must
// contain. Key times 1 then 0.5, for example, must be reported with "go back".
TEST(Animator, ControllerFilesAreCheckedStrictly) {
    auto dir = test::freshDir();
    std::filesystem::create_directories(dir + "/animations");
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"states": {"A": {"clip": {"curves": [{"property": "colour", "keys": [[0, 1]]}]}}}})", "colour"},
        {R"({"states": {"A": {"next": "B"}}})", "\"B\""},
        {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": {"bool": "Go"}}]})", "Go"},
        {R"({"states": {"A": {"clip": {"curves": [{"property": "position", "keys": [[0, 1]]}]}}}})", "[x, y, z]"},
        {R"({"states": {"A": {"clip": {"curves": [{"property": "ui.alpha", "keys": [[1, 0], [0.5, 1]]}]}}}})", "go back"},
        {R"({"states": {"A": {"loops": true}}})", "loops"},
        {R"({"states": {}})", "at least one state"},
        {R"({"states": {"A": {"clip": {"events": [{"time": 1, "component": "NoSuchClass", "op": "x"}]}}}})", "NoSuchClass"},
    };
    for (auto& c : cases) {
        {
            // The surrounding braces end the stream's life before the parser runs, so the text is
            // written out and the file closed by then. Opening it again empties it of the previous
            // case.
            std::ofstream f(dir + "/animations/c.json");
            f << c.json;
        }
        try {
            parseAnimController(dir, "c");
            // Reached only when the parser accepted the file, since a SceneError jumps past it.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(parseAnimController(dir, "../c"), SceneError);
}

TEST(Animator, SharedControllersOfTheGameParse) {
    // A clip event naming an unknown component is a parse error, as NoSuchClass shows in the test
    // above, so the game's own classes are registered first.
    registerGameComponents(registry());
    for (auto& entry : std::filesystem::directory_iterator(std::string(HV_ASSETS_DIR) + "/animations")) {
        if (entry.path().extension() != ".json") continue;
        EXPECT_NO_THROW(parseAnimController(HV_ASSETS_DIR, entry.path().stem().string())) << entry.path();
    }
    auto pause = parseAnimController(HV_ASSETS_DIR, "pauseMenu");
    EXPECT_TRUE(pause->unscaledTime);
    // Parsing alone would not notice a renamed state, so the two names that scripts play are
    // looked up too.
    EXPECT_NE(pause->state("pauseMenuAppearAnimation"), nullptr);
    EXPECT_NE(pause->state("pauseMenuFadeAnimation"), nullptr);
}

TEST(Animator, PauseMenuControllerShowsAndHidesWhilePaused) {
    test::TestGame g;  // the game's own assets
    g.start();
    auto obj = std::make_unique<GameObject>("PausePanel");
    obj->addUI();
    obj->setActive(false);
    Animator& a = obj->addAnimator();
    a.controller = "pauseMenu";
    // Taken before addRoot receives ownership and leaves obj empty. Moving the unique_ptr does not
    // move the object, so this pointer and the animator reference stay valid.
    GameObject* panel = obj.get();
    g.game->addRoot(std::move(obj));
    g.game->setTimeScale(0);
    a.play("pauseMenuAppearAnimation");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->ui()->alpha, 0.0f);
    // Frames still advance the panel at time scale 0, since the controller runs on unscaled time.
    g.frames(20);
    EXPECT_EQ(panel->ui()->alpha, 1.0f);
    a.play("pauseMenuFadeAnimation");
    // Eight frames catch the fade midway, with the panel dimmer but still active; the twelve after
    // that are enough to finish it and hide the panel.
    g.frames(8);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_LT(panel->ui()->alpha, 0.9f);
    g.frames(12);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(Animator, SmoothKeysEaseInAndOut) {
    AnimCurve c;
    c.times = {0, 1, 2};
    c.values = {Vec3(0), Vec3(10), Vec3(0)};
    // Smooth sampling follows u*u*(3 - 2u) between two keys. At t 0.25 that is 0.0625 * 2.5 =
    // 0.15625, so 1.5625 on the way from 0 to 10; at 0.9 it is 0.81 * 1.2 = 0.972, so 9.72. Both
    // curves agree at the midpoint, and 1.75 mirrors 0.25 on the way down.
    struct Case {
        float t, linear, smooth;
    } cases[] = {{0.25f, 2.5f, 1.5625f}, {0.5f, 5, 5}, {0.9f, 9, 9.72f}, {1.5f, 5, 5}, {1.75f, 2.5f, 1.5625f}};
    for (auto& k : cases) {
        c.smooth = false;
        EXPECT_NEAR(c.sample(k.t).x, k.linear, 1e-4) << k.t;
        c.smooth = true;
        EXPECT_NEAR(c.sample(k.t).x, k.smooth, 1e-4) << k.t;
    }
}
