// The installed tree a packager ships (metadata that validates, icons,
// manual page, no trace of the source tree in the binaries), and where the
// game's log goes and what it says first.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "TestGame.h"
#include "engine/LogSink.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int run(const std::string& cmd) {
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// PNG width and height from the header.
std::pair<unsigned, unsigned> pngSize(const std::string& png) {
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    return {be32(16), be32(20)};
}

// The build installed into a fresh prefix, as a packager's staging folder.
std::string installed(const std::string& base) {
    std::string prefix = base + "/prefix";
    EXPECT_EQ(run("cmake --install '" + std::string(HV_BUILD_DIR) + "' --strip --prefix '" + prefix + "' > '" + base + "/install.log' 2>&1"), 0)
        << readAll(base + "/install.log");
    return prefix;
}

}  // namespace

TEST(Package, InstalledTreeHoldsWhatADesktopAndAPackagerLookFor) {
    std::string base = hv::test::freshDir();
    std::string prefix = installed(base);
    std::string share = prefix + "/share";
    for (std::string f : {"/bin/hollyvane", "/share/hollyvane/scenes/order.json", "/share/hollyvane/maps/SOURCE",
                          "/share/applications/" HV_APP_ID ".desktop", "/share/metainfo/" HV_APP_ID ".metainfo.xml",
                          "/share/man/man6/hollyvane.6", "/share/icons/hicolor/scalable/apps/hollyvane.svg"})
        EXPECT_TRUE(fs::is_regular_file(prefix + f)) << f;
    for (unsigned size : {48u, 64u, 128u, 256u}) {
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(pngSize(readAll(share + "/icons/hicolor/" + dir + "/apps/hollyvane.png")), std::make_pair(size, size)) << dir;
    }

    // The metadata as the tools that read it judge it (no network: the
    // screenshots' addresses are not fetched).
    std::string meta = share + "/metainfo/" HV_APP_ID ".metainfo.xml";
    EXPECT_EQ(run("appstreamcli validate --no-net --explain '" + meta + "' > '" + base + "/as.txt' 2>&1"), 0) << readAll(base + "/as.txt");
    std::string desktop = share + "/applications/" HV_APP_ID ".desktop";
    EXPECT_EQ(run("desktop-file-validate '" + desktop + "' > '" + base + "/dfv.txt' 2>&1"), 0) << readAll(base + "/dfv.txt");
    std::string metaText = readAll(meta);
    EXPECT_NE(metaText.find("<release version=\"" HV_VERSION "\""), std::string::npos);
    EXPECT_NE(metaText.find("<launchable type=\"desktop-id\">" HV_APP_ID ".desktop</launchable>"), std::string::npos);

    // The package's version is the build's.
    std::string changelog = readAll(std::string(HV_SOURCE_DIR) + "/debian/changelog");
    EXPECT_EQ(changelog.rfind("hollyvane (" HV_VERSION ") ", 0), 0u) << changelog.substr(0, 80);

    // --version, and the manual page made from --help, from the installed files.
    ASSERT_EQ(run("'" + prefix + "/bin/hollyvane' --version > '" + base + "/version.txt' 2>&1"), 0);
    EXPECT_EQ(readAll(base + "/version.txt"), "hollyvane " HV_VERSION "\n");
    std::string page = readAll(share + "/man/man6/hollyvane.6");
    EXPECT_NE(page.find(".TH HOLLYVANE \"6\""), std::string::npos);
    EXPECT_NE(page.find("\\-\\-headless"), std::string::npos);
    EXPECT_NE(page.find("hollyvane " HV_VERSION), std::string::npos);
    EXPECT_EQ(page.find(HV_SOURCE_DIR), std::string::npos) << "the page names the build machine's folders";
    EXPECT_EQ(page.find(getenv("HOME") ? getenv("HOME") : "/nonexistent-home"), std::string::npos);
}

// The installed binaries are the same whatever tree built them: no source or
// build folder is compiled in (the build tree's fallback is a file beside the
// built binary, never installed).
TEST(Package, InstalledBinariesNameNoSourceOrBuildFolder) {
#ifdef HV_FILE_NAMES_IN_CODE
    GTEST_SKIP() << "a sanitizer or debug build names its source files in its checks";
#endif
    std::string base = hv::test::freshDir();
    std::string prefix = installed(base);
    std::vector<std::string> files = {prefix + "/bin/hollyvane"};
    for (auto& e : fs::recursive_directory_iterator(prefix + "/lib")) {
        if (e.is_regular_file()) files.push_back(e.path().string());
    }
    for (auto& f : files) {
        std::string bytes = readAll(f);
        ASSERT_FALSE(bytes.empty()) << f;
        EXPECT_EQ(bytes.find(HV_SOURCE_DIR), std::string::npos) << f << " names " << HV_SOURCE_DIR;
        EXPECT_EQ(bytes.find(HV_BUILD_DIR), std::string::npos) << f << " names " << HV_BUILD_DIR;
    }
    EXPECT_FALSE(fs::exists(prefix + "/bin/hollyvane.source-assets"));
    // The built binary does find the source tree's assets (through that file).
    std::string elsewhere = base + "/elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere + "/s.txt") << "load countdown\n";
    ASSERT_EQ(run("cd '" + elsewhere + "' && '" HV_BINARY "' --headless --data-dir d --script s.txt > out.txt 2>&1"), 0)
        << readAll(elsewhere + "/out.txt");
    EXPECT_NE(readAll(elsewhere + "/d/hollyvane.log").find("assets: " HV_ASSETS_DIR), std::string::npos);
}

// The icon's SVG is the drawn star's shapes: rendered at 128 pixels it is
// the 128-pixel PNG but for edge smoothing.
TEST(Package, ScalableIconLooksLikeTheDrawnOne) {
    std::string base = hv::test::freshDir();
    std::string icons = std::string(HV_BUILD_DIR) + "/icons";
    ASSERT_EQ(run("rsvg-convert -w 128 -h 128 '" + icons + "/scalable/hollyvane.svg' -o '" + base + "/svg.png' 2> '" + base + "/err.txt'"), 0)
        << readAll(base + "/err.txt");
    ASSERT_EQ(run("compare -metric AE -fuzz 12% '" + icons + "/128x128/hollyvane.png' '" + base + "/svg.png' null: 2> '" + base +
                  "/ae.txt'; true"),
              0);
    // Pixels differing by more than 12%: along the outline at most.
    long differing = std::atol(readAll(base + "/ae.txt").c_str());
    EXPECT_LT(differing, 200) << readAll(base + "/ae.txt");
}

// A run with the default folders keeps the log with the state, apart from
// the progress; its first lines name the version, the assets and the store.
TEST(GameLog, LivesInTheStateFolderAndStartsWithVersionAssetsAndStore) {
    struct Case {
        std::string env;       // besides HOME
        std::string logDir;    // under the base
        std::string dataDir;
    } cases[] = {
        {"XDG_STATE_HOME=\"$B/state\" XDG_DATA_HOME=\"$B/data\"", "state/hollyvane", "data/hollyvane"},
        {"-u XDG_STATE_HOME -u XDG_DATA_HOME", "home/.local/state/hollyvane", "home/.local/share/hollyvane"},
    };
    for (auto& c : cases) {
        std::string base = hv::test::freshDir();
        fs::create_directories(base + "/home");
        std::ofstream(base + "/s.txt") << "load countdown\n";
        ASSERT_EQ(run("cd '" + base + "' && B='" + base + "' && env " + c.env + " HOME=\"$B/home\" '" HV_BINARY
                      "' --headless --seed 1 --script s.txt > out.txt 2>&1"),
                  0)
            << c.env << "\n"
            << readAll(base + "/out.txt");
        std::string store = base + "/" + c.dataDir + "/progress.sqlite";
        EXPECT_TRUE(fs::is_regular_file(store)) << c.env;
        EXPECT_FALSE(fs::exists(base + "/" + c.dataDir + "/hollyvane.log")) << c.env;
        auto log = lines(readAll(base + "/" + c.logDir + "/hollyvane.log"));
        ASSERT_GE(log.size(), 3u) << c.env;
        EXPECT_TRUE(std::regex_search(log[0], std::regex(" info hollyvane " HV_VERSION " \\(pid [0-9]+\\)$"))) << log[0];
        EXPECT_NE(log[1].find("assets: " HV_ASSETS_DIR), std::string::npos) << log[1];
        EXPECT_NE(log[2].find("store: " + store), std::string::npos) << log[2];
    }
}

// The log is a few files of bounded size.
TEST(GameLog, RotatesIntoAFewBoundedFiles) {
    std::string dir = hv::test::freshDir();
    hv::LogSink::open(dir + "/hollyvane.log", false);
    std::string line(200, 'x');
    for (int i = 0; i < 20000; ++i) hv::Log::info(line);  // about 4.5 MB
    hv::LogSink::close();
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
        EXPECT_LE(fs::file_size(e.path()), (1u << 20) + 300) << e.path();
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"hollyvane.1.log", "hollyvane.2.log", "hollyvane.log"}));
}

// Two copies on one store both play; the second's log says so, naming the first.
TEST(GameLog, SecondCopyOnTheSameStoreSaysSoAndBothPlay) {
    std::string base = hv::test::freshDir();
    std::ofstream(base + "/s.txt") << "load countdown\ndump\n";
    std::string game = "'" HV_BINARY "' --headless --seed 1 --clock 2026-12-23T10:00:00 --data-dir '" + base + "/data'";
    // The first copy waits for the rest of its script on its standard input.
    int firstRc = -1;
    std::thread first([&] { firstRc = run("(cat '" + base + "/s.txt'; sleep 4) | " + game + " --script - > '" + base + "/first.json' 2> '" + base + "/first.err'"); });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readAll(base + "/data/hollyvane.lock").empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string firstPid = readAll(base + "/data/hollyvane.lock");
    int secondRc = run(game + " --script '" + base + "/s.txt' > '" + base + "/second.json' 2> '" + base + "/second.err'");
    first.join();
    ASSERT_FALSE(firstPid.empty());
    EXPECT_EQ(firstRc, 0) << readAll(base + "/first.err");
    EXPECT_EQ(secondRc, 0) << readAll(base + "/second.err");
    for (auto* f : {"/first.json", "/second.json"}) {
        auto dump = nlohmann::json::parse(readAll(base + f), nullptr, false);
        EXPECT_EQ(dump.is_object() ? dump["scene"] : nlohmann::json(), "countdown") << f << ": " << readAll(base + f).substr(0, 400);
    }
    std::string log = readAll(base + "/data/hollyvane.log");
    std::string said = "another copy of the game (pid " + firstPid.substr(0, firstPid.find('\n')) + ") is running with this store";
    size_t at = log.find(said);
    ASSERT_NE(at, std::string::npos) << log;
    // (The store may also find the file busy for a moment and say so: a
    // line of its own.)
    const std::string running = ") is running with this store";
    EXPECT_EQ(log.find(running, at + said.size()), std::string::npos) << "only the second copy says it\n" << log;
    // A later copy, alone again, says nothing of it.
    ASSERT_EQ(run(game + " --script '" + base + "/s.txt' > /dev/null 2>&1"), 0);
    EXPECT_EQ(readAll(base + "/data/hollyvane.log").find(running, at + said.size()), std::string::npos);
}

// A packager's configuration without the tests looks up none of the test,
// benchmark and tool libraries, nor Python.
TEST(Package, ConfiguringWithoutTestsLooksUpNoTestLibraries) {
    std::string base = hv::test::freshDir();
    ASSERT_EQ(run("cmake -S '" HV_SOURCE_DIR "' -B '" + base + "/b' -G Ninja -DBUILD_TESTING=OFF > '" + base + "/cfg.txt' 2>&1"), 0)
        << readAll(base + "/cfg.txt");
    std::string cache = readAll(base + "/b/CMakeCache.txt");
    ASSERT_NE(cache.find("HV_TOOLS:BOOL=OFF"), std::string::npos);
    EXPECT_NE(cache.find("HV_BENCHMARKS:BOOL=OFF"), std::string::npos);
    for (const char* looked : {"GTest_DIR", "benchmark_DIR", "Python3_EXECUTABLE", "HTTPLIB_FOUND", "OPENSSL_INCLUDE_DIR"})
        EXPECT_EQ(cache.find(looked), std::string::npos) << looked;
}
