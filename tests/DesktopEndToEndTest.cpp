// The real game binary in a real window: through a script on the offscreen
// driver, and under Xvfb with clicks and keys from xdotool, like a person.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DesktopHomeScreen.h"
#include "engine/SqliteStore.h"
#include "platform/Camera.h"

namespace hv {
namespace {

using namespace desktoptest;
namespace fs = std::filesystem;

bool windowBuilt() {
#ifdef HV_HAVE_DESKTOP
    return true;
#else
    return false;
#endif
}

// Child runs never report Mesa's or X's leaks as a failure of the game.
const std::vector<std::string> kQuietEnv = {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"};

std::vector<std::string> gameArgs(const std::string& dataDir) {
    return {HV_BINARY, "--data-dir", dataDir, "--seed", "1", "--clock", "2026-12-23T10:00:00"};
}

TEST(DesktopEndToEnd, ScriptDrivesTheWindowAndSavesWhatItShows) {
    if (!windowBuilt()) GTEST_SKIP() << "built without the window";
    std::string dir = test::freshDir();
    std::ofstream(dir + "/run.txt") << "frames 3\nscreenshot " << dir << "/home.png\n"
                                    << "key down escape\nframes 1\nkey up escape\nframes 1\nscreenshot " << dir << "/prompt.png\n"
                                    << "gui No\nframes 1\nscreenshot " << dir << "/closed.png\n"
                                    << "tap-object TrackSantaButton\nframes 2\ndump\n";
    auto args = gameArgs(dir + "/data");
    args.insert(args.end(), {"--script", dir + "/run.txt"});
    auto env = kQuietEnv;
    env.push_back("SDL_VIDEODRIVER=offscreen");
    Process game(args, env, dir + "/out.txt");
    ASSERT_EQ(game.wait(60), 0) << readFile(dir + "/out.txt");
    auto L = homeLayout(540, 960);
    Image home, prompt, closed;
    ASSERT_TRUE(home.load(dir + "/home.png"));
    ASSERT_TRUE(prompt.load(dir + "/prompt.png"));
    ASSERT_TRUE(closed.load(dir + "/closed.png"));
    EXPECT_EQ(home.width, 540);
    EXPECT_EQ(home.height, 960);
    EXPECT_TRUE(showsHome(home, L));
    EXPECT_TRUE(showsPrompt(prompt, L));
    EXPECT_FALSE(showsPrompt(closed, L));
    EXPECT_NE(readFile(dir + "/out.txt").find("\"scene\":\"one\""), std::string::npos) << readFile(dir + "/out.txt");
}

// The window leaves its libraries to the exit, but only after the store is
// committed and closed (a closed store leaves its write-ahead log empty:
// every write is in the file itself).
TEST(DesktopEndToEnd, AScriptShowsTheFramesItRunsAndItsWritesOutliveTheExit) {
    if (!windowBuilt()) GTEST_SKIP() << "built without the window";
    struct Case {
        const char* script;
        const char* shown;
    };
    const Case cases[] = {
        {"store set benchKey 7\nframes 1\n", "after 1 frames shown"},
        {"frames 2\nstore set benchKey 7\n", "after 2 frames shown"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string dir = test::freshDir();
        std::ofstream(dir + "/run.txt") << c.script;
        auto args = gameArgs(dir + "/data");
        args.insert(args.end(), {"--script", dir + "/run.txt"});
        auto env = kQuietEnv;
        env.push_back("SDL_VIDEODRIVER=offscreen");
        Process game(args, env, dir + "/out.txt");
        ASSERT_EQ(game.wait(60), 0) << readFile(dir + "/out.txt");
        std::string log = readFile(dir + "/data/hollyvane.log");
        EXPECT_NE(log.find(c.shown), std::string::npos) << log;
        std::string wal = dir + "/data/progress.sqlite-wal";
        EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << fs::file_size(wal);
        SqliteStore store(dir + "/data/progress.sqlite");
        ASSERT_TRUE(store.get("benchKey"));
        EXPECT_EQ(std::get<int32_t>(*store.get("benchKey")), 7);
    }
}

TEST(DesktopEndToEnd, ScreenshotNeedsTheWindow) {
    std::string dir = test::freshDir();
    std::ofstream(dir + "/run.txt") << "screenshot " << dir << "/x.png\n";
    auto args = gameArgs(dir + "/data");
    args.insert(args.end(), {"--headless", "--script", dir + "/run.txt"});
    Process game(args, kQuietEnv, dir + "/out.txt");
    EXPECT_EQ(game.wait(30), 1);
    EXPECT_NE(readFile(dir + "/out.txt").find("only the window"), std::string::npos);
}

// A window under a private Xvfb, found by its title.
class DesktopXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!windowBuilt()) GTEST_SKIP() << "built without the window";
        if (!haveProgram("Xvfb") || !haveProgram("xdotool") || !haveProgram("import"))
            GTEST_SKIP() << "needs Xvfb, xdotool and imagemagick (scripts/setup)";
        x = std::make_unique<XServer>();
        ASSERT_FALSE(x->display().empty()) << "Xvfb did not start";
        dir = test::freshDir();
        auto env = kQuietEnv;
        env.push_back("DISPLAY=" + x->display());
        env.push_back("SDL_VIDEODRIVER=x11");
        // No session bus: without one, the window system's input-method
        // setup forks to launch a bus while the game's start-up workers run,
        // and under the sanitizers that child can hang on an allocator lock
        // before it execs, leaving the game waiting on it for good.
        env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/hollyvane-tests-have-no-bus");
        game = std::make_unique<Process>(gameArgs(dir + "/data"), env, dir + "/out.txt");
        // Wait for the window, then for the home screen in it. The waits end
        // as soon as it is there; they are long because the whole suite runs
        // in parallel and a loaded 2-core machine starts the game slowly.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kPatience);
        while (window.empty() && std::chrono::steady_clock::now() < end && game->running()) {
            std::string out = run(x->display(), "xdotool search --onlyvisible --name '^Hollyvane$'");
            if (!out.empty())
                window = out.substr(0, out.find('\n'));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_FALSE(window.empty()) << "no window appeared\n" << whereTheGameIs();
        L = homeLayout(540, 960);
        ASSERT_TRUE(waitFor([&](const Image& img) { return static_cast<bool>(showsHome(img, L)); }, kPatience)) << lastProblem << "\n"
                                                                                                                << whereTheGameIs();
    }
    static constexpr int kPatience = 120;
    // What the game printed and logged, and where each of its threads stands.
    std::string whereTheGameIs() {
        std::string s = "output: " + readFile(dir + "/out.txt") + "\nlog: " + readFile(dir + "/data/hollyvane.log");
        if (game->running() && haveProgram("gdb")) {
            std::string pid = std::to_string(game->pid());
            s += "\nthreads:\n" + run(x->display(), "gdb -batch -nx -p " + pid + " -ex 'thread apply all bt 25'");
            s += "\nchild processes:\n" + run(x->display(), "ps -o pid=,stat=,wchan:20=,args= --ppid " + pid);
        }
        return s;
    }
    // Polls window captures until the check holds or the time is up.
    template <class F>
    bool waitFor(F check, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int n = 0;
        do {
            std::string file = dir + "/shot" + std::to_string(n++) + ".png";
            run(x->display(), "import -window " + window + " " + file);
            Image img;
            if (img.load(file)) {
                if (img.width != 540 || img.height != 960) {
                    lastProblem = "window is " + std::to_string(img.width) + "x" + std::to_string(img.height);
                } else if (check(img)) {
                    return true;
                } else {
                    lastProblem = "not there yet (" + file + ")";
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    void click(Vec2 guiPoint) {
        run(x->display(), "xdotool mousemove --window " + window + " " + std::to_string(static_cast<int>(guiPoint.x)) + " " +
                              std::to_string(static_cast<int>(guiPoint.y)) + " click 1");
    }
    bool logSays(const std::string& what, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (readFile(dir + "/data/hollyvane.log").find(what) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::unique_ptr<XServer> x;
    std::unique_ptr<Process> game;
    std::string dir, window, lastProblem;
    HomeLayout L;
};

TEST_F(DesktopXvfb, ClickOnTheTrackControlOpensTheMap) {
    click(L.track.center());
    EXPECT_TRUE(logSays("scene loaded: one", kPatience)) << readFile(dir + "/data/hollyvane.log");
}

TEST_F(DesktopXvfb, EscapeOpensTheQuitPromptAndNoClosesIt) {
    run(x->display(), "xdotool mousemove --window " + window + " 10 10 key Escape");
    ASSERT_TRUE(waitFor([&](const Image& img) { return showsPrompt(img, L); }, kPatience)) << lastProblem;
    // The prompt is modal: a click on the home screen's Countdown behind it does nothing.
    ASSERT_FALSE(L.prompt.box.contains(L.countdown.center()));
    click(L.countdown.center());
    EXPECT_FALSE(logSays("scene loaded: countdown", 1.5)) << readFile(dir + "/data/hollyvane.log");
    click(L.prompt.no.center());
    EXPECT_TRUE(waitFor([&](const Image& img) { return !showsPrompt(img, L) && static_cast<bool>(showsHome(img, L)); }, kPatience))
        << lastProblem;
    EXPECT_TRUE(game->running());
    click(L.countdown.center());  // closed, the same click opens the countdown
    EXPECT_TRUE(logSays("scene loaded: countdown", kPatience)) << readFile(dir + "/data/hollyvane.log");
}

// Centres of controls in window pixels (top-left origin), from the same
// layout the window draws: UI elements by path, world objects through the
// main camera.
struct SoccerPoints {
    Vec2 northPole, football, card, play, aim, shoot;
};
SoccerPoints soccerPoints(int w, int h) {
    test::TestGame tg;
    tg.opts.screen = {w, h, 160};
    Game& g = tg.start();
    auto ui = [&](const char* path) {
        Rect r = g.findAnyByPath(path)->ui()->screenRect();
        return Vec2(r.x + r.width / 2, static_cast<float>(h) - r.y - r.height / 2);
    };
    SoccerPoints p;
    p.northPole = ui("Canvas/HomePanel/NorthPoleButton");
    EXPECT_EQ(tg.run("load northpolemenu"), "");
    Vec3 f = Camera::main()->worldToScreenPoint(g.findAnyByPath("Football")->transform().position());
    p.football = {f.x, static_cast<float>(h) - f.y};
    EXPECT_EQ(tg.run("tap-object Football"), "");
    p.card = ui("Canvas/GameCard/PlayButton");
    EXPECT_EQ(tg.run("load SoccerCharacterSelect"), "");
    p.play = ui("Canvas/PlayButton");
    EXPECT_EQ(tg.run("load SoccerGamePlay"), "");
    p.aim = ui("Canvas/AimPad/Aim4");
    g.findAnyByPath("Canvas/ShootButton")->setActive(true);
    p.shoot = ui("Canvas/ShootButton");
    return p;
}

TEST_F(DesktopXvfb, FromTheVillageToAKickAgainstSanta) {
    SoccerPoints p = soccerPoints(540, 960);
    click(p.northPole);
    ASSERT_TRUE(logSays("scene loaded: northpolemenu", kPatience)) << whereTheGameIs();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    click(p.football);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    click(p.card);
    ASSERT_TRUE(logSays("scene loaded: SoccerCharacterSelect", kPatience)) << whereTheGameIs();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    click(p.play);
    ASSERT_TRUE(logSays("scene loaded: SoccerGamePlay", kPatience)) << whereTheGameIs();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The game is held still while both are clicked, as a frame slower
    // than the player's hand would find them: the aim (taken on release)
    // and the shot come in one batch of window events.
    kill(game->pid(), SIGSTOP);
    click(p.aim);
    click(p.shoot);
    kill(game->pid(), SIGCONT);
    EXPECT_TRUE(logSays("santa dives to", kPatience)) << whereTheGameIs();
    EXPECT_TRUE(logSays("for a shot at 4", 1)) << whereTheGameIs();
}

TEST_F(DesktopXvfb, ClosingTheWindowExitsCleanly) {
    ASSERT_TRUE(closeWindow(x->display(), std::stoul(window)));
    EXPECT_EQ(game->wait(kPatience), 0) << readFile(dir + "/out.txt");
    EXPECT_TRUE(logSays("application quit", 1));
}

}  // namespace
}  // namespace hv
