// Every registered component class is created and started through a scene
// load, and registering a class or a field twice stops start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TestGame.h"
#include "platform/Component.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// What a class needs around it to start: extra objects in its scene and its
// own field values. A class not listed starts on a bare object beside a main
// camera.
struct Setup {
    Json objects = Json::array();
    Json fields = Json::object();
};

const std::map<std::string, Setup>& setups() {
    auto named = [](std::initializer_list<const char*> names) {
        Json a = Json::array();
        for (const char* n : names) a.push_back({{"name", n}});
        return a;
    };
    static const std::map<std::string, Setup> s = {
        // The fly-in looks for the globe by name.
        {"CameraScriptEarth", {named({"Earth"}), Json::object()}},
        {"NorthPoleCameraScriptEarth", {named({"Earth"}), Json::object()}},
        {"IglooSceneCS", {named({"TryAgain", "Santa"}), Json::object()}},
        {"MapLoader", {named({"Canvas"}), {{"theCanvas", "Canvas"}}}},
        {"UIScript", {named({"Canvas", "PrivacyPolicy"}), {{"thecanvas", "Canvas"}, {"privacypolicyCanvas", "PrivacyPolicy"}}}},
    };
    return s;
}

// An assets folder whose scenes are "main" (empty) and "probe" (the class
// under test); everything else comes from the game's own assets.
std::string probeAssets(const std::string& cls) {
    fs::path dir = test::freshDir();
    fs::path real = HV_ASSETS_DIR;
    for (auto& e : fs::directory_iterator(real))
        if (e.is_directory() && e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dir / e.path().filename());
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/order.json") << Json::array({"main", "probe"}).dump();
    std::ofstream(dir / "scenes/main.json") << Json{{"name", "main"}, {"objects", Json::array()}}.dump();
    const Setup* setup = setups().count(cls) ? &setups().at(cls) : nullptr;
    Json objects = Json::array({{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 1, -10}}, {"camera", {{"fov", 60}}}}});
    if (setup)
        for (auto& o : setup->objects) objects.push_back(o);
    Json comp = {{"class", cls}};
    if (setup && !setup->fields.empty()) comp["fields"] = setup->fields;
    objects.push_back({{"name", "Probe"}, {"components", Json::array({comp})}});
    std::ofstream(dir / "scenes/probe.json") << Json{{"name", "probe"}, {"objects", objects}}.dump(1);
    return dir.string();
}

// The classes the game itself registers, in its order.
std::vector<std::string> gameClasses() {
    Registry own;
    registerAppComponents(own);
    registerTrackerComponents(own);
    registerSeasonalComponents(own);
    registerWorkshopComponents(own);
    registerGamesComponents(own);
    registerServicesComponents(own);
    return own.names();
}

TEST(Registry, EveryGameClassIsCreatedAndStartedThroughASceneLoad) {
    registerGameComponents(registry());
    for (const std::string& cls : gameClasses()) {
        SCOPED_TRACE(cls);
        test::TestGame g;
        g.opts.assetsDir = probeAssets(cls);
        g.opts.settings["webserver.host"] = "127.0.0.1:1";  // refused at once: no server in this test
        g.start();
        g.game->requestLoad("probe");
        ASSERT_NO_THROW(g.frames(1));
        ASSERT_EQ(g.game->activeSceneName(), "probe");
        GameObject* probe = g.find("Probe");
        Component* c = probe ? probe->getComponent(cls) : nullptr;
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->started);
        g.frames(120);  // two seconds of frame ticks, physics steps and GUI passes
        g.game.reset();
        fs::remove_all(g.opts.assetsDir);
    }
}

struct Twice : Component {
    int32_t speed = 0;
    static void describe(ClassBuilder<Twice>& c) { c.field("speed", &Twice::speed).state("speed", &Twice::speed); }
};

TEST(Registry, AClassOrFieldRegisteredTwiceStopsStartUp) {
    // A subsystem registering a class another one already has.
    Registry r;
    registerTrackerComponents(r);
    try {
        registerTrackerComponents(r);
        FAIL() << "a second registration went through";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("registered twice"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"" + r.names().front() + "\""), std::string::npos) << e.what();
    }
    // One field under one name twice, whatever its kind.
    Registry fresh;
    try {
        HV_REGISTER(fresh, Twice);
        FAIL() << "a field registered twice went through";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Twice\": field \"speed\" is registered twice"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace hv
