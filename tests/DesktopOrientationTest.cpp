// The real window on a 1920x1080 desktop (Xvfb): a scene that turns the
// window keeps it on the screen, and one that takes either orientation gives
// the player's shape back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "DesktopTestSupport.h"
#include "TestGame.h"

namespace hv {
namespace {

using namespace desktoptest;

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// Reads the KEY=value lines that xdotool prints with --shell; "WIDTH=1280" splits into the name
// WIDTH and the value 1280, and other names are passed over. The result is true only when all four
// values were seen. If the window is gone, run() gives no text and this returns false, so a caller
// can simply poll again.
bool geometryOf(const std::string& display, const std::string& window, Geometry& g) {
    std::istringstream out(run(display, "xdotool getwindowgeometry --shell " + window));
    int found = 0;
    for (std::string line; std::getline(out, line);) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = line.substr(0, eq);
        int v = std::atoi(line.c_str() + eq + 1);
        if (k == "X") g.x = v, ++found;
        if (k == "Y") g.y = v, ++found;
        if (k == "WIDTH") g.width = v, ++found;
        if (k == "HEIGHT") g.height = v, ++found;
    }
    return found == 4;
}

TEST(DesktopOrientation, APortraitSceneFromALandscapeWindowStaysOnTheScreenAndLandscapeComesBack) {
#ifndef HV_HAVE_DESKTOP
    GTEST_SKIP() << "built without the window";
#endif
    if (!haveProgram("Xvfb") || !haveProgram("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup)";
    XServer x("1920x1080x24");
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    std::string dir = test::freshDir(), fifo = dir + "/script";
    // The pipe must exist before the game starts, because its path is passed as --script. A pipe
    // rather than a plain file lets the test look at the window before it decides when the next
    // lines arrive.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Process game(
        {HV_BINARY, "--data-dir", dir + "/data", "--seed", "1", "--clock", "2026-12-20T10:00:00", "--screen", "1280x720", "--script", fifo},
        {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy", "DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11",
         "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/hollyvane-tests-have-no-bus"},
        dir + "/out.txt");
    // Reads both files afresh at each call, so a failure message shows how far the game had come
    // at that moment.
    auto log = [&] { return "output: " + readFile(dir + "/out.txt") + "\nlog: " + readFile(dir + "/data/hollyvane.log"); };
    // The script is fed a few lines at a time, as the test goes.
    int fd = -1;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (fd < 0 && std::chrono::steady_clock::now() < end && game.running()) {
        // Opening a pipe for writing without blocking fails until someone has it open for reading,
        // so success here means the game has reached its script. A blocking open would hang for
        // good if the game died first.
        fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(fd, 0) << "the game never read its script\n" << log();
    // Back to blocking writes, so that a full pipe makes say() wait instead of failing its length
    // check.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto say = [&](const std::string& lines) { ASSERT_EQ(write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size())); };
    std::string window;
    say("frames 5\n");
    end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (window.empty() && std::chrono::steady_clock::now() < end && game.running()) {
        std::string out = run(x.display(), "xdotool search --name '^Hollyvane$'");
        if (!out.empty())
            window = out.substr(0, out.find('\n'));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window.empty()) << "no window appeared\n" << log();
    // Waits until the window has the wanted shape.
    auto waitShape = [&](bool portrait, Geometry& g) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until) {
            // A square window counts as landscape here. The matching reading stays in g, and the
            // checks after each wait use it.
            if (geometryOf(x.display(), window, g) && (g.height > g.width) == portrait) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    Geometry g;
    ASSERT_TRUE(waitShape(false, g)) << log();
    EXPECT_EQ(g.width, 1280);
    EXPECT_EQ(g.height, 720);

    // The village is upright: the window turns, and 1280 high would not fit.
    say("load northpolemenu\nframes 10\n");
    ASSERT_TRUE(waitShape(true, g)) << log();
    EXPECT_GE(g.x, 0);
    EXPECT_GE(g.y, 0);
    EXPECT_LE(g.x + g.width, 1920);
    EXPECT_LE(g.y + g.height, 1080);
    EXPECT_GT(g.height, 900) << "as large as fits";
    // 720 / 1280 is 0.5625, so a window 1000 high may be 553 to 572 wide: rounding passes, a
    // stretched picture does not.
    EXPECT_NEAR(static_cast<double>(g.width) / g.height, 720.0 / 1280.0, 0.01);

    // Home takes either way up: the player's landscape window comes back.
    say("load main\nframes 10\n");
    ASSERT_TRUE(waitShape(false, g)) << log();
    EXPECT_EQ(g.width, 1280);
    EXPECT_EQ(g.height, 720);
    EXPECT_GE(g.y, 0);
    EXPECT_LE(g.y + g.height, 1080);
    say("dump\n");
    // The game sees the end of its script only when the last writer closes the pipe, so this has
    // to come before the wait.
    close(fd);
    ASSERT_EQ(game.wait(120), 0) << log();
    EXPECT_NE(readFile(dir + "/out.txt").find("\"orientation\":\"landscape-left\""), std::string::npos) << log();
}

}  // namespace
}  // namespace hv
