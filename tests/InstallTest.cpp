// The game installed like a Linux game, and where a binary finds its assets
// and fonts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestGame.h"
#include "backend/headless/AssetsLocation.h"
#include "engine/Fonts.h"

namespace fs = std::filesystem;

namespace {

// Checks how a binary finds its assets and fonts, and that an installed copy works away from its
// build tree. The asset cases call the lookup directly on throwaway folders, where a
// scenes/order.json is all that makes a folder count as assets. The install case works from
// outside instead: it installs into a fresh prefix, starts the program through the shell, and
// judges it by exit code and by the files it leaves. Its steps build on one another, so the ones
// that later steps need are ASSERTs.
std::string fakeAssets(const std::string& dir) {
    fs::create_directories(dir + "/scenes");
    std::ofstream(dir + "/scenes/order.json") << "[\"main\"]";
    return dir;
}

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// check on its contents. Binary mode matters for the PNG below.
std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// std::system returns a wait status, not an exit code, so the code has to be unpacked. If the
// shell itself did not exit normally the result is -1, which no exit code (0 to 255) can equal.
int run(const std::string& cmd) {
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Install, AssetsAreLookedForInOrderAndAMissOnesNamesEveryPlace) {
    std::string base = hv::test::freshDir();
    std::string given = fakeAssets(base + "/given"), installed = fakeAssets(base + "/share/hollyvane"), built = fakeAssets(base + "/src");
    std::string empty = base + "/empty", gone = base + "/gone";
    fs::create_directories(empty);
    struct Case {
        std::string given, installed, built;
        std::string found;               // empty: none
        std::vector<std::string> named;  // in the message when none
    } cases[] = {
        {given, installed, built, given, {}},
        {"", installed, built, installed, {}},
        {"", empty, built, built, {}},
        {"", "", built, built, {}},
        {empty, installed, built, "", {empty, "--assets"}},  // a wrong --assets is never silently replaced
        {"", empty, gone, "", {empty, gone, "--assets DIR"}},
    };
    for (auto& c : cases) {
        std::string err;
        auto dir = hv::locateAssets(c.given, c.installed, c.built, err);
        // No expected folder means the lookup must fail, and its message must name each place
        // listed for the case. The streamed *dir is evaluated only when the check fails, that is,
        // when dir does hold a value.
        if (c.found.empty()) {
            EXPECT_FALSE(dir) << *dir;
            for (auto& n : c.named) {
                EXPECT_NE(err.find(n), std::string::npos) << err;
            }
        } else {
            ASSERT_TRUE(dir) << err;
            EXPECT_EQ(*dir, c.found);
        }
    }
}

TEST(Install, FontsAreFoundOnThisMachine) {
    // scripts/setup installs fonts-dejavu-core; fontconfig or the folder list finds both faces.
    const std::string& regular = hv::fonts::sansFile(false);
    const std::string& bold = hv::fonts::sansFile(true);
    ASSERT_FALSE(regular.empty());
    ASSERT_FALSE(bold.empty());
    // Asking for bold must not fall back to the regular face, so two equal paths count as a
    // failure.
    EXPECT_NE(regular, bold);
    EXPECT_TRUE(fs::is_regular_file(regular) && fs::is_regular_file(bold));
}

TEST(Install, InstalledGameRunsHeadlessFromAnotherFolder) {
    std::string base = hv::test::freshDir();
    std::string prefix = base + "/prefix", elsewhere = base + "/elsewhere", data = base + "/data";
    fs::create_directories(elsewhere);
    // --strip is what makes the size comparison below hold. The output goes to a log that is
    // printed only if the install fails.
    ASSERT_EQ(run("cmake --install '" + std::string(HV_BUILD_DIR) + "' --strip --prefix '" + prefix + "' > '" + base + "/install.log' 2>&1"), 0)
        << readAll(base + "/install.log");

    std::string bin = prefix + "/bin/hollyvane";
    ASSERT_TRUE(fs::is_regular_file(bin));
    EXPECT_LT(fs::file_size(bin), fs::file_size(HV_BINARY)) << "the installed binary is stripped";
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/hollyvane/scenes/order.json"));
    std::string desktop = readAll(prefix + "/share/applications/" HV_APP_ID ".desktop");
    EXPECT_NE(desktop.find("Exec=hollyvane"), std::string::npos);
    EXPECT_NE(desktop.find("Icon=hollyvane"), std::string::npos);
    std::string icon = readAll(prefix + "/share/icons/hicolor/128x128/apps/hollyvane.png");
    // The width and height read below are bytes 16 to 23 of a PNG, so anything shorter would be
    // indexed past its end.
    ASSERT_GT(icon.size(), 24u);
    EXPECT_EQ(icon.substr(1, 3), "PNG");
    // Reads four bytes, highest first: 00 00 00 80 gives 128. Without the unsigned casts, 0x80
    // could be a negative char and its sign bits would spoil the result.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(icon[at]) << 24) | (static_cast<unsigned char>(icon[at + 1]) << 16) |
               (static_cast<unsigned char>(icon[at + 2]) << 8) | static_cast<unsigned char>(icon[at + 3]);
    };
    EXPECT_EQ(be32(16), 128u);
    EXPECT_EQ(be32(20), 128u);

    std::ofstream(elsewhere + "/s.txt") << "load countdown\ndump\n";
    // The script and output names are relative, so the cd decides where they are. Standard error
    // gets its own file because out.json is parsed whole as JSON.
    std::string cmd = "cd '" + elsewhere + "' && '" + bin + "' --headless --seed 1 --clock 2026-12-23T10:00:00 --data-dir '" + data +
                      "' --script s.txt > out.json 2> err.txt";
    ASSERT_EQ(run(cmd), 0) << readAll(elsewhere + "/err.txt");
    auto dump = nlohmann::json::parse(readAll(elsewhere + "/out.json"));
    EXPECT_EQ(dump["scene"], "countdown");
    // It used the installed copy, not the source tree it was built from.
    EXPECT_NE(readAll(data + "/hollyvane.log").find("assets: " + prefix + "/share/hollyvane"), std::string::npos);

#ifdef HV_HAVE_DESKTOP
    // The window comes from the installed module, loaded only for a window.
    std::ofstream(elsewhere + "/w.txt") << "frames 2\nscreenshot shot.png\n";
    // (The GL driver's own allocations at exit are no concern of the sanitizer build.)
    ASSERT_EQ(run("cd '" + elsewhere + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" + bin +
                  "' --screen 90x160 --data-dir '" + data + "' --script w.txt 2> err3.txt"),
              0)
        << readAll(elsewhere + "/err3.txt");
    EXPECT_TRUE(fs::is_regular_file(elsewhere + "/shot.png"));
#endif

    // A wrong --assets stops it at once, naming the folder.
    ASSERT_EQ(run("cd '" + elsewhere + "' && '" + bin + "' --headless --data-dir '" + data + "' --assets nowhere 2> err2.txt"), 2);
    EXPECT_NE(readAll(elsewhere + "/err2.txt").find("no game assets in nowhere"), std::string::npos);
}
