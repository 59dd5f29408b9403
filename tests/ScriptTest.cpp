// The headless runner as a player of scripts would use it: the real binary.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>

#include "TestGame.h"

namespace {

// The code is the exit code, or -1 when the process did not exit normally, so a crash cannot pass
// for success.
struct RunResult {
    int code;
    std::string out, err;
};

// Runs the binary once in a new data folder and waits for it to end. The default arguments fix the
// seed and the clock; a caller that passes its own arguments replaces both.
RunResult runBinary(const std::string& script, const std::string& args = "--seed 3 --clock 2026-12-23T10:00:00") {
    std::string dir = hv::test::freshDir();
    std::ofstream(dir + "/script.txt") << script;
    // With a --script among the arguments the script text is still written to the folder, but the
    // binary is pointed at the caller's path instead.
    bool ownScript = args.find("--script") != std::string::npos;
    // The shell splits `args` at spaces, which lets one string carry several options. popen
    // captures standard output only, so standard error goes to a file.
    std::string cmd = std::string(HV_BINARY) + " --headless --data-dir " + dir + " " + args +
                      (ownScript ? "" : " --script " + dir + "/script.txt") + " 2>" + dir + "/err.txt";
    RunResult r{};
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // The output is read to its end first, because closing the pipe early would break the binary's
    // later writes. pclose also waits for the process, so err.txt is complete when it is read
    // below. Its result is a wait status, which the macros turn into an exit code.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir + "/err.txt");
    r.err.assign((std::istreambuf_iterator<char>(in)), {});
    return r;
}

}  // namespace

TEST(Script, ErrorsStopWithOneLineAndNonZeroExit) {
    struct Case {
        std::string script;
        const char* reason;
    } cases[] = {
        {"frames 1\nfly away\n", "script.txt:2: unknown command \"fly\""},
        {"tap-object Nobody\n", "no active object \"Nobody\""},
        {"call UIScript flyAway\n", "UIScript has no operation \"flyAway\""},
        {"call NoSuchClass run\n", "unknown component class \"NoSuchClass\""},
        {"press Canvas/NoButton\n", "no button \"Canvas/NoButton\""},
        {"load nowhere\n", "no scene named \"nowhere\""},
        {"gui Maybe\n", "no button \"Maybe\" in the GUI pass"},
        {"frames many\n", "frames: N must be a whole number"},
        {"frames 99999999999\n", "frames: at most"},
        {"seconds 3e9\n", "seconds: at most"},
        {"seconds 1e30\n", "seconds: at most"},
        {"seconds 1e300\n", "seconds: S must be a number"},
        {"frames 1\nfly-" + std::string(200000, 'y') + "\n", "script.txt:2: line longer than 65536 characters"},
        {"fly-" + std::string(60000, 'y') + "\n", "unknown command \"fly-yyy"},
    };
    for (auto& c : cases) {
        RunResult r = runBinary(c.script);
        EXPECT_NE(r.code, 0) << c.reason;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << "stderr: " << r.err.substr(0, 300);
        // Exactly one newline means one message: the runner stops at the first error and adds
        // nothing after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 300u) << c.reason;  // quoted input is cut
    }
}

TEST(Script, HomeScreenPromptAndEveryScene) {
    // The frame after each input lets the game act on it before the dump. The first dump shows the
    // prompt open, the second shows it closed by No.
    std::string script = "# open and close the quit prompt\nkey down escape\nframes 1\nkey up escape\ndump\ngui No\nframes 1\ndump\n";
    const char* scenes[] = {"one",
                            "northpole",
                            "tree",
                            "countdown",
                            "popigloo",
                            "northpolemenu",
                            "menuScene",
                            "danceScene",
                            "packingGiftsScene",
                            "wrappingGiftsScene",
                            "santaSackScene",
                            "craneScene",
                            "runningReindeerScene",
                            "SoccerCharacterSelect",
                            "SoccerGamePlay",
                            "main"};
    for (auto* s : scenes) script += std::string("load ") + s + "\ndump\n";
    RunResult r = runBinary(script);
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<nlohmann::json> dumps;
    // Each dump is one line of JSON. Any other text on standard output would make the parse throw
    // and fail the test.
    for (std::string l; std::getline(lines, l);) dumps.push_back(nlohmann::json::parse(l));
    // Two dumps for the prompt and one for each of the 16 scenes make 18. A scene added to the
    // list changes this number and the loop bound below.
    ASSERT_EQ(dumps.size(), 18u);
    EXPECT_EQ(dumps[0]["gui"].size(), 3u);
    EXPECT_TRUE(dumps[1]["gui"].empty());
    // The first two dumps belong to the prompt, so scene i is in dump i + 2.
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(dumps[i + 2]["scene"], scenes[i]);
    }
    for (const char* field : {"scene", "frame", "time", "timeScale", "objects", "classWide", "ui", "gui", "store", "sounds", "http",
                              "analytics", "intents", "log", "quit", "orientation", "volume"})
        EXPECT_TRUE(dumps[0].contains(field)) << field;
}

TEST(Script, YesQuitsWithExitZero) {
    RunResult r = runBinary("key down escape\nframes 1\ngui Yes\nframes 5\ndump\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");  // the game quit before the dump
}

// runBinary makes a new folder for each run, so this test starts the binary itself and keeps one
// folder for both runs.
TEST(Script, StoreSurvivesARestartOfTheBinary) {
    std::string dir = hv::test::freshDir();
    auto run = [&](const std::string& script) {
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the binary starts. The second run overwrites the first script.
        std::ofstream(dir + "/s.txt") << script;
        std::string cmd = std::string(HV_BINARY) + " --headless --data-dir " + dir + " --script " + dir + "/s.txt";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        std::array<char, 4096> buf{};
        while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        EXPECT_EQ(pclose(p), 0);
        return out;
    };
    run("call PlayerPrefsManager savePlayerPrefs\n");
    // The second script only dumps, so whatever the store holds was written by the first process
    // and read back from the folder.
    auto d = nlohmann::json::parse(run("dump\n"));
    EXPECT_EQ(d["store"]["craneSceneIsUnlocked"], 0);
    EXPECT_EQ(d["store"].size(), 8u);
}

TEST(Script, BadOptionsAreRefused) {
    // The long digit strings check that a refused value is shortened in the message: 50000 digits
    // must still give fewer than 400 characters.
    std::string digits60(60, '9'), digits50k(50000, '7');
    for (const std::string& args :
         std::vector<std::string>{"--clock 2026-13-40T10:00:00", "--screen big", "--set nosuch.key=1", "--set map.key",
                                  "--set platform=ios", "--set location=north", "--screen 1080x1920@" + digits60, "--screen 00x00",
                                  "--screen 1080x1920@0", "--screen 99999x1920", "--set location=" + digits50k + ",2",
                                  "--set location=91,0", "--frobnicate", "--seed many", "--script /tmp", "--clock " + digits50k}) {
        RunResult r = runBinary("dump\n", args);
        // Refused options exit with 2, while an error in the script exits with 1, as the /dev/zero
        // run below shows. A directory given as the script counts as a bad option.
        EXPECT_EQ(r.code, 2) << args.substr(0, 60);
        EXPECT_FALSE(r.err.empty());
        EXPECT_LT(r.err.size(), 400u) << r.err.substr(0, 400);
    }
    // A device that never ends a line is a script error, not a run without end.
    RunResult zero = runBinary("", "--script /dev/zero");
    EXPECT_EQ(zero.code, 1);
    EXPECT_NE(zero.err.find("/dev/zero:1: line longer than"), std::string::npos) << zero.err.substr(0, 300);
    // The accepted counterpart to the refusals above: a fraction after "@", a negative latitude
    // and a decimal point must all pass.
    EXPECT_EQ(runBinary("dump\n", "--screen 540x960@160.5 --set location=-45.5,170").code, 0);
}
