// The engine's object model, scene loading, scheduler and input, on small
// scenes of its own (tests/assets/engine).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "TestGame.h"
#include "engine/GuiPass.h"
#include "platform/Analytics.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"

using namespace hv;

namespace {

// Runs small scenes on freshly built games and reads what the engine did from a component that
// mostly counts its own callbacks. Probe registers its fields and operations by name, so that
// scene files, delayed calls and button bindings can reach them. EngineGame registers Probe and
// points the game at the test assets, and a test then starts it. Input events, scene loads and
// delayed calls take effect only as the test steps frames. The scheduler and time tests count on a
// frame being 1/60 s of game time.
class Probe : public Component {
public:
    Ref<GameObject> target;
    std::string label;
    int32_t bumps = 0;
    int starts = 0, updates = 0, fixedSteps = 0, ticks = 0;
    int taskStage = 0;
    // Stays false if awake never runs and also if it runs after start, so one check covers both
    // the call and its order.
    bool awakeBeforeStart = false;

    void awake() override { awakeBeforeStart = starts == 0; }
    void start() override { ++starts; }
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedSteps; }
    void bump(int n) { bumps += n; }
    void tick() { ++ticks; }
    // A coroutine of the component: each stage number tells a test which wait it has got past. It
    // writes to a member after every wait, so it must not be resumed once the component is gone.
    Task waiter() {
        taskStage = 1;
        co_await Wait::seconds(1.0f);
        taskStage = 2;
        co_await Wait::nextFrame();
        taskStage = 3;
    }
    // The strings are what the rest of the test uses: invoke("tick") and a button's onClick find
    // the methods by these names, and the scene file fills in target and label. waiter is not an
    // operation here, so tests start it with startTask.
    static void describe(ClassBuilder<Probe>& c) {
        c.field("target", &Probe::target)
            .field("label", &Probe::label)
            .state("bumps", &Probe::bumps)
            .op("bump", &Probe::bump)
            .op("tick", &Probe::tick);
    }
};

struct EngineGame : test::TestGame {
    EngineGame() {
        // Many games are built in one process, and only the first adds the class. Later games rely
        // on the registry still holding it.
        static bool registered = false;
        if (!registered) {
            registry().add<Probe>("Probe", &Probe::describe);
            registered = true;
        }
        opts.assetsDir = std::string(HV_TEST_ASSETS) + "/engine";
    }
    // Looks the object up on every call, so after a scene change it gives the new scene's
    // component. The loaded scene must have an object "Probe" that carries one.
    Probe& probe() { return *component<Probe>("Probe"); }
};

// Uses a game of its own for each scene, so a failed load leaves nothing behind for the next one.
// The text is empty when the scene loads.
std::string loadError(const std::string& scene) {
    EngineGame g;
    g.start();
    return g.loadError(scene);
}

}  // namespace

TEST(SceneLoading, FieldsReferencesAndActiveFlags) {
    EngineGame g;
    g.start();
    Probe& p = g.probe();
    ASSERT_TRUE(p.target);
    EXPECT_EQ(p.target->path(), "Holder/Child");
    EXPECT_EQ(p.label, "hello");
    EXPECT_EQ(p.starts, 1);
    EXPECT_TRUE(p.awakeBeforeStart);
    // A component on an inactive object neither starts nor ticks until shown.
    auto* hidden = g.component<Probe>("Holder/Hidden");
    EXPECT_EQ(hidden->starts, 0);
    g.find("Holder/Hidden")->setActive(true);
    // One frame is enough for both: start runs ahead of update within the frame that first sees
    // the object active.
    g.frames(1);
    EXPECT_EQ(hidden->starts, 1);
    EXPECT_EQ(hidden->updates, 1);
    // The child's world position follows the parent's turn of 90 degrees about y.
    Vec3 w = p.target->transform().position();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.z, 3, 1e-5);
}

// Looks for parts of the message rather than its full wording: what matters is that the file,
// object, field and bad value can all be found from it.
TEST(SceneLoading, ErrorsNameTheFileObjectAndField) {
    std::string e = loadError("badref");
    EXPECT_NE(e.find("badref.json"), std::string::npos) << e;
    EXPECT_NE(e.find("\"Probe\""), std::string::npos) << e;
    EXPECT_NE(e.find("\"target\""), std::string::npos) << e;
    EXPECT_NE(e.find("Nowhere/AtAll"), std::string::npos) << e;
    e = loadError("badclass");
    EXPECT_NE(e.find("NoSuchClass"), std::string::npos) << e;
    e = loadError("badjson");
    EXPECT_NE(e.find("badjson.json"), std::string::npos) << e;
    EXPECT_NE(e.find("not valid JSON"), std::string::npos) << e;
}

TEST(SceneLoading, WrongTypesHugeNumbersAndDeepTreesAreLocatedErrors) {
    // A case passes only if the error holds every string in says, besides the file name.
    struct Case {
        std::string object;  // one object of a scene named "bad"
        std::vector<std::string> says;
    };
    // Builds depth objects inside one another plus a leaf, so the tree has depth + 1 levels:
    // nested(63) is 64 levels and loads, nested(65) is 66 and is refused.
    auto nested = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) open += "{\"name\": \"n\", \"children\": [", close += "]}";
        return open + "{\"name\": \"leaf\"}" + close;
    };
    // The huge numbers are valid JSON and fit a double, but 1e300 and -1e39 lie beyond a float's
    // limit of about 3.4e38, and 1e10 beyond a 32-bit integer's 2147483647. The true in a colour
    // must not pass for a 1.
    const Case cases[] = {
        {R"({"name": "Thing", "mesh": {"color": ["red", 0, 0]}})", {"\"Thing\"", "field \"color\"", "expected a colour", "\"red\""}},
        {R"({"name": "Thing", "mesh": {"color": [1, 0, true]}})", {"\"Thing\"", "field \"color\"", "expected a colour"}},
        {R"({"name": "Thing", "position": [1, "x", 0]})", {"\"Thing\"", "field \"position\"", "3 numbers"}},
        {R"({"name": "Thing", "rotation": [0, 1e300, 0]})", {"\"Thing\"", "field \"rotation\"", "out of range"}},
        {R"({"name": "Thing", "ui": {"kind": "text", "fontSize": 1e300}})", {"\"Thing\"", "field \"fontSize\"", "out of range"}},
        {R"({"name": "Thing", "ui": {"kind": "text", "fontSize": 0}})", {"\"Thing\"", "\"fontSize\" must be 1 to 1000"}},
        {R"({"name": "Thing", "collider": {"direction": 1e10}})", {"\"Thing\"", "field \"direction\"", "out of range"}},
        {R"({"name": "Thing", "collider": {"radius": "wide"}})", {"\"Thing\"", "field \"radius\"", "expected a number"}},
        {R"({"name": "Thing", "light": {"intensity": -1e39}})", {"\"Thing\"", "field \"intensity\"", "out of range"}},
        {nested(65), {"nested more than 64 deep"}},
        {nested(20000), {"nested more than 64 deep"}},
    };
    // Works on a copy of the assets, because the scene order is replaced and bad.json is written
    // anew for each case.
    std::string assets = test::freshDir();
    std::filesystem::copy(std::string(HV_TEST_ASSETS) + "/engine", assets, std::filesystem::copy_options::recursive);
    std::ofstream(assets + "/scenes/order.json") << R"(["start", "other", "bad"])";
    for (auto& c : cases) {
        // The stream is a temporary, closed at the end of the statement, so the whole file is on
        // disk before the game reads it.
        std::ofstream(assets + "/scenes/bad.json") << R"({"name": "bad", "objects": [)" + c.object + "]}";
        EngineGame g;
        // Replaces the directory set by the constructor, which has to happen before start.
        g.opts.assetsDir = assets;
        g.start();
        auto t0 = std::chrono::steady_clock::now();
        std::string e = g.loadError("bad");
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_NE(e.find("bad.json"), std::string::npos) << e;
        for (auto& part : c.says) EXPECT_NE(e.find(part), std::string::npos) << part << " in: " << e.substr(0, 300);
        // The 20000-level case is about 580,000 characters of JSON, at 29 for each level. The
        // generous limit lets slow machines pass but not work that grows with the square of the
        // depth, and the message shows only the first 60 characters.
        EXPECT_LT(took, 10.0) << c.object.substr(0, 60);  // a deep tree is refused without quadratic work
    }
    // 64 levels still load.
    std::ofstream(assets + "/scenes/bad.json") << R"({"name": "bad", "objects": [)" + nested(63) + "]}";
    EngineGame g;
    g.opts.assetsDir = assets;
    g.start();
    EXPECT_EQ(g.loadError("bad"), "");
}

TEST(SceneLoading, LoadEndsTheOldSceneAtTheNextFrame) {
    EngineGame g;
    g.start();
    // Due after 0.1 s, about six frames, so it is still pending when the scene changes on the next
    // one.
    g.probe().invoke("tick", 0.1f);
    SceneManager::loadScene("other");
    EXPECT_EQ(g.game->activeSceneName(), "start");  // the rest of this frame is the old scene's
    g.frames(1);
    EXPECT_EQ(g.game->activeSceneName(), "other");
    // Exactly zero: the level clock restarts at the switch, and the frame that made the switch
    // adds nothing to it.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    EXPECT_EQ(g.game->scheduler().pendingInvokes(&g.probe()), 0u);  // the new scene's probe has none
    // A number picks a scene by its place in the scene order, counted from 0.
    SceneManager::loadScene(0);
    g.frames(1);
    EXPECT_EQ(g.game->activeSceneName(), "start");
}

TEST(Templates, CopiesAreNamedAndResolveTheirOwnReferences) {
    EngineGame g;
    g.start();
    GameObject* a = Objects::instantiate(Resources::load("Crate"), {5, 0, 0}, Quat(1, 0, 0, 0));
    GameObject* b = Objects::instantiate(Resources::load("Crate"), {-5, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Crate(Clone)");
    // Both copies come from one template, so a reference resolved by name across the whole scene
    // could give the second crate the first one's lid.
    EXPECT_EQ(a->getComponent<Probe>()->target.get(), a->find("Lid"));
    EXPECT_EQ(b->getComponent<Probe>()->target.get(), b->find("Lid"));
    EXPECT_FALSE(Resources::load("NoSuchTemplate"));
    Objects::destroy(a);
    // Both copies bear the same name. The destroyed one must drop out of lookups at once, before
    // any frame has run.
    EXPECT_EQ(Objects::find("Crate(Clone)"), b);
    g.frames(1);
}

TEST(Templates, ACopyChangesOnlyTheKeysItNames) {
    EngineGame g;
    g.start();
    SceneManager::loadScene("copies");
    g.frames(1);
    // BadgeSmall differs from the first row in size, font size, icon colour and number of
    // children, BadgeBump in the operation alone. Whatever a row shares with the first must have
    // come through from the template unchanged.
    struct Case {
        const char* path;
        Vec2 size;
        int fontSize;
        const char* op;
        Color icon;
        size_t children;
    } cases[] = {
        {"Badge", {420, 140}, 52, "tick", {1, 1, 0, 1}, 1},
        {"BadgeSmall", {200, 80}, 30, "tick", {0, 0, 1, 1}, 2},
        {"BadgeBump", {420, 140}, 52, "bump", {1, 1, 0, 1}, 1},
    };
    for (auto& c : cases) {
        GameObject* o = g.find(c.path);
        ASSERT_TRUE(o && o->ui()) << c.path;
        EXPECT_EQ(o->ui()->text, "Back") << c.path;
        EXPECT_EQ(o->ui()->color, (Color{1, 0, 0, 1})) << c.path;
        EXPECT_EQ(o->ui()->rect.size, c.size) << c.path;
        EXPECT_EQ(o->ui()->fontSize, c.fontSize) << c.path;
        // One entry, also for BadgeBump: an onClick list named by a copy replaces the template's
        // list and is not added to it.
        ASSERT_EQ(o->ui()->onClick.size(), 1u) << c.path;
        EXPECT_EQ(o->ui()->onClick[0].operation, c.op) << c.path;
        GameObject* icon = o->find("Icon");
        ASSERT_TRUE(icon && icon->renderer()) << c.path;
        EXPECT_EQ(icon->renderer()->shape, Shape::Sphere) << c.path;
        EXPECT_EQ(icon->renderer()->material().color, c.icon) << c.path;
        EXPECT_EQ(icon->transform().localPosition(), Vec3(0, 1, 0)) << c.path;
        EXPECT_EQ(o->ownedChildren().size(), c.children) << c.path;
    }
    // What a copy changes is checked as strictly as the template itself.
    std::string e = g.loadError("badcopy");
    EXPECT_NE(e.find("badcopy.json"), std::string::npos) << e;
    EXPECT_NE(e.find("Badge/Icon"), std::string::npos) << e;
    // The quotes are part of the search, so the phrase "expected a colour" from a wrong value
    // would not match; the message has to name the key itself.
    EXPECT_NE(e.find("\"colour\""), std::string::npos) << e;
}

TEST(Templates, AChangeReachesThroughACopyInsideATemplate) {
    // BadgeRow holds an unnamed copy of Badge and moves its Icon; the scene
    // recolours that Icon. Each layer keeps what the others did not name.
    EngineGame g;
    g.start();
    SceneManager::loadScene("copies");
    g.frames(1);
    GameObject* badge = g.find("BadgeRow/Badge");
    ASSERT_TRUE(badge);
    // Counted before the Icon is looked up, since find could return a good Icon even with a second
    // one beside it.
    ASSERT_EQ(badge->ownedChildren().size(), 1u) << "the change made a second Icon";
    GameObject* icon = badge->find("Icon");
    ASSERT_TRUE(icon && icon->renderer());
    EXPECT_EQ(icon->renderer()->shape, Shape::Sphere);
    EXPECT_EQ(icon->renderer()->material().color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(icon->transform().localPosition(), Vec3(0, 2, 0));
    ASSERT_TRUE(badge->ui());
    EXPECT_EQ(badge->ui()->text, "Back");
}

TEST(Scheduler, DelayedCallsFollowGameTime) {
    EngineGame g;
    g.start();
    Probe& p = g.probe();
    // Half a second is 30 frames. The checks at 29 and 31 leave a frame for rounding on either
    // side.
    p.invoke("tick", 0.5f);
    g.frames(29);
    EXPECT_EQ(p.ticks, 0);
    g.frames(2);
    EXPECT_EQ(p.ticks, 1);
    // At time scale 0 nothing comes due, but frame ticks go on.
    p.invoke("tick", 0.1f);
    Time::setTimeScale(0);
    int updates = p.updates;
    g.frames(60);
    EXPECT_EQ(p.ticks, 1);
    EXPECT_EQ(p.updates, updates + 60);
    Time::setTimeScale(1);
    // The 0.1 s call needs about six frames, with one to spare. The 60 frames at scale 0 brought
    // it no nearer.
    g.frames(7);
    EXPECT_EQ(p.ticks, 2);
}

TEST(Scheduler, TimedTasksRunAtOnceAndEndWithTheirComponent) {
    EngineGame g;
    g.start();
    Probe& p = g.probe();
    p.startTask(p.waiter());
    EXPECT_EQ(p.taskStage, 1);  // ran up to its first wait
    // The wait of 1 s ends on exactly the 60th frame: 59 leave the task at stage 1 and one more
    // takes it to 2. nextFrame then costs a single frame.
    g.frames(59);
    EXPECT_EQ(p.taskStage, 1);
    g.frames(1);
    EXPECT_EQ(p.taskStage, 2);
    g.frames(1);
    EXPECT_EQ(p.taskStage, 3);

    // This task stops at its first wait, and destroying Holder takes its component away as well.
    // The 120 frames are 2 s, well past the 1 s wait, so a task left in the scheduler would be
    // resumed in that time. other is not read again after the destroy.
    Probe* other = g.component<Probe>("Holder/Hidden");
    other->startTask(other->waiter());
    Objects::destroy(g.find("Holder"));
    g.frames(120);  // the frame of a destroyed owner is gone and never resumed
}

TEST(Time, FixedStepsFiftyPerSecondAndNoneWhilePaused) {
    EngineGame g;
    g.start();
    Probe& p = g.probe();
    int before = p.fixedSteps;
    g.frames(60);
    // One second at 0.02 s a step. The step more or less allows for time left over from before the
    // count began.
    EXPECT_NEAR(p.fixedSteps - before, 50, 1);
    Time::setTimeScale(0);
    before = p.fixedSteps;
    g.frames(60);
    EXPECT_EQ(p.fixedSteps, before);
}

TEST(Time, RefreshGateActsWhenMoreThanItsPeriodHasPassed) {
    EngineGame g;
    g.start();
    float last = Time::timeSinceLevelLoad();
    int passes = 0;
    for (int i = 0; i < 60; ++i) {
        g.frames(1);
        passes += refreshGate(kRefreshFrequency, last) ? 1 : 0;
    }
    // 20 passes in 60 frames is one in every three, 30 is one in every two. The gate can act only
    // on a frame, so its real spacing is a whole number of frames.
    EXPECT_GE(passes, 20);
    EXPECT_LE(passes, 30);
}

TEST(Random, RangesAndRepeatability) {
    EngineGame g;
    g.start();
    std::map<int, int> seen;
    // The upper end is left out for integers: range(4, 9) gives 4 to 8, five values, and 2000
    // draws make missing one practically impossible. An empty range, as in range(3, 3), gives its
    // lower end.
    for (int i = 0; i < 2000; ++i) seen[Random::range(4, 9)]++;
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, 4);
    EXPECT_EQ(seen.rbegin()->first, 8);
    EXPECT_EQ(Random::range(3, 3), 3);
    // Started the wrong way round, so that the first draw sets both. The float range, unlike the
    // integer one, may reach its upper end.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float f = Random::range(0.0f, 1.0f);
        lo = std::min(lo, f), hi = std::max(hi, f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);

    // Each call starts a new game, and equal lists show that start puts the generator back to the
    // same state.
    auto draws = [] {
        EngineGame a;
        a.start();
        std::vector<int> v;
        for (int i = 0; i < 10; ++i) v.push_back(Random::range(0, 1000));
        return v;
    };
    EXPECT_EQ(draws(), draws());
}

TEST(Math, EulerAnglesReadBackInRange) {
    // Angles read back from 0 up to 360: -0.3 becomes 359.7, -45 becomes 315 and 400 becomes 40.
    // The x angles keep well within 90 degrees either way, as beyond that the same rotation can be
    // read as another set of three angles.
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}}, {{0, -0.3f, 0}, {0, 359.7f, 0}},
        {{-45, 0, 0}, {315, 0, 0}}, {{0, 400, 0}, {0, 40, 0}},    {{30, 200, 350}, {30, 200, 350}},
    };
    for (auto& c : cases) {
        Vec3 e = eulerFromQuat(quatFromEuler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(e[i], c.out[i], 1e-3) << c.in.x << " " << c.in.y << " " << c.in.z;
        }
    }
    // Z, then X, then Y: a forward vector turned 90 about y then read back.
    Quat q = quatFromEuler({0, 90, 0});
    Vec3 f = q * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-6);
    // The reverse of the turn above: looking along x must read as 90 degrees about y.
    Quat look = lookRotation({1, 0, 0});
    EXPECT_NEAR(eulerFromQuat(look).y, 90, 1e-3);
}

TEST(Input, TouchPhasesAndButtonClicks) {
    EngineGame g;
    g.start();
    auto& in = g.game->input();
    // The event is only queued here and shows in Input after the next frame. The first finger also
    // acts as mouse button 0.
    in.touch(0, TouchPhase::Began, {10, 20});
    g.frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    g.frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    in.touch(0, TouchPhase::Moved, {15, 30});
    g.frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The change since the last position, (15, 30) less (10, 20).
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(5, 10));
    in.touch(0, TouchPhase::Ended, {15, 30});
    // An ended touch is still listed for one frame, so that game code can see the Ended phase, and
    // is dropped on the next.
    g.frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    g.frames(1);
    EXPECT_EQ(Input::touchCount(), 0);

    // A tap on the button's centre runs its binding with its argument and selects it.
    EXPECT_EQ(g.run("tap 540 960"), "");
    // The binding passes 5 to bump, so bumps rises by 5 for each click that counts. A tap beside
    // the button or on one that is not interactable leaves it as it was.
    EXPECT_EQ(g.probe().bumps, 5);
    EXPECT_EQ(UI::selected(), g.find("Canvas/Go"));
    EXPECT_EQ(g.run("tap 10 10"), "");
    EXPECT_EQ(g.probe().bumps, 5);
    g.find("Canvas/Go")->ui()->interactable = false;
    EXPECT_EQ(g.run("tap 540 960"), "");
    EXPECT_EQ(g.probe().bumps, 5);

    // A slow frame finds a click and the move and click after it queued: the
    // release still counts where it happened, and the next press where it did.
    g.find("Canvas/Go")->ui()->interactable = true;
    // Both clicks are queued before any frame runs. They are spread over several frames: after two
    // the pointer is still at the first point, and the third brings it to the second. Only the
    // first click hits the button, so bumps goes from 5 to 10 and stays there.
    for (Vec2 p : {Vec2(540, 960), Vec2(10, 10)}) {
        in.mouseMove(p);
        in.mouseButton(0, true, p);
        in.mouseButton(0, false, p);
    }
    g.frames(2);
    EXPECT_EQ(g.probe().bumps, 10);
    EXPECT_EQ(Input::mousePosition(), Vec2(540, 960));
    g.frames(1);
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 10));
    g.frames(2);
    EXPECT_EQ(g.probe().bumps, 10);
}

// The down and up states hold for one frame each, while getKey stays true from press to release
// with no further events.
TEST(Input, KeysGoDownOnceAndStayHeld) {
    EngineGame g;
    g.start();
    g.game->input().key(Key::Escape, true);
    g.frames(1);
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    g.frames(1);
    EXPECT_FALSE(Input::getKeyDown(Key::Escape));
    EXPECT_TRUE(Input::getKey(Key::Escape));
    g.game->input().key(Key::Escape, false);
    g.frames(1);
    EXPECT_TRUE(Input::getKeyUp(Key::Escape));
    EXPECT_FALSE(Input::getKey(Key::Escape));
}

TEST(Recorder, ARunWithoutDumpsKeepsOnlyTheLatestEntries) {
    EngineGame g;
    g.start();
    for (int i = 0; i < 20000; ++i) {
        Analytics::logEvent("screen_view", "screen_name", "s" + std::to_string(i));
        if (i % 10 == 0) g.frames(1);
    }
    g.frames(1);
    auto d = g.dump();
    // The limit is twice kKeep, so the recorder may hold more than kKeep entries for a while, but
    // far fewer than the 20000 logged. The newest must be among them.
    EXPECT_LE(d["analytics"].size(), 2 * Recorder::kKeep);
    EXPECT_LE(d["log"].size(), 2 * Recorder::kKeep);
    EXPECT_EQ(d["analytics"].back()["screen_name"], "s19999");
    EXPECT_EQ(g.dump()["analytics"].size(), 0u);  // drained by the dump
}
