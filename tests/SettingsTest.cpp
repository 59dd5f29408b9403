// Settings from the settings file and the environment, below the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "TestGame.h"
#include "backend/headless/CommandLine.h"
#include "backend/headless/SettingsSources.h"

using namespace hv;

namespace {

// Writes a settings file in a folder of its own, so files from different cases can't collide, and
// returns its path. The default mode keeps it private to the owner, which the reader requires
// before it uses a secret. The mode is set with chmod afterwards because the umask decides what a
// newly created file gets.
std::string writeFile(const std::string& text, mode_t mode = 0600) {
    std::string path = test::freshDir() + "/settings.ini";
    // Binary mode keeps carriage returns exactly as the test wrote them, and the temporary stream
    // is closed before chmod runs.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
    return path;
}

// Sets (or with nullopt unsets) an environment variable for one scope.
struct ScopedEnv {
    std::string name;
    // nullopt means the variable did not exist before, so the destructor removes it instead of
    // setting it to an empty value.
    std::optional<std::string> before;
    ScopedEnv(std::string n, std::optional<std::string> value) : name(std::move(n)) {
        // Uses the member `name`, since the parameter has been moved from. The value is copied
        // before the change below can invalidate getenv's pointer.
        if (const char* v = std::getenv(name.c_str())) before = v;
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ~ScopedEnv() {
        if (before)
            ::setenv(name.c_str(), before->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

// Runs the real command-line parser on a list of arguments. `args` is taken by value because the
// parser needs writable char pointers, and these strings own the characters until the call
// returns.
CommandLine parse(std::vector<std::string> args) {
    // The program name goes in front as argv[0]. This must happen before any pointers are
    // collected, since inserting moves the strings.
    args.insert(args.begin(), "hollyvane");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(SettingsFile, LinesAndWhatTheyMean) {
    using Values = std::map<std::string, std::string>;
    // A section name is put before the keys under it: address under [map] becomes map.address, and
    // [] goes back to plain keys. Quotes keep the spaces inside them, and of two lines for one key
    // the later wins.
    struct Case {
        std::string text;
        Values values;
        const char* error;  // part of the message, or null
    } cases[] = {
        {"map.address = https://maps.example\n", {{"map.address", "https://maps.example"}}, nullptr},
        {"[map]\naddress=https://m.example\nicon.player = p\n[]\nplatform = android\n",
         {{"map.address", "https://m.example"}, {"map.icon.player", "p"}, {"platform", "android"}},
         nullptr},
        {"# a comment\n; another\n\n   \ndevice.name =  \"  two spaces \"  \n", {{"device.name", "  two spaces "}}, nullptr},
        {"device.name = a\r\ndevice.model = b\r\n", {{"device.name", "a"}, {"device.model", "b"}}, nullptr},
        {"device.name = first\ndevice.name = second\n", {{"device.name", "second"}}, nullptr},
        {"device.name =\n", {{"device.name", ""}}, nullptr},
        {"location = 40, -3", {{"location", "40, -3"}}, nullptr},  // no newline at the end
        {"", {}, nullptr},
        {"platform = ios\n", {}, "settings.ini:1: platform: \"ios\" is not a valid value"},
        {"\n\nlocation = 91,0\n", {}, "settings.ini:3: location:"},
        {"nosuch.key = 1\n", {}, "settings.ini:1: unknown setting \"nosuch.key\""},
        {"[maps]\nkey = x\n", {}, "settings.ini:2: unknown setting \"maps.key\""},
        {"[map\nkey = x\n", {}, "settings.ini:1: a section header must end with ]"},
        {"map.key S3cretValue\n", {}, "settings.ini:1: expected KEY = VALUE"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument is the environment as NAME=VALUE strings; it is left empty here so
        // the result depends on the file alone.
        auto r = readSettingsFromOutside(writeFile(c.text), {});
        if (c.error) {
            // Only a part is compared because the message starts with the full path, which differs
            // from run to run.
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            EXPECT_EQ(r.error.find("S3cretValue"), std::string::npos) << "an error never quotes a value that may be a secret";
        } else {
            EXPECT_EQ(r.error, "");
            // The whole map is compared, so a comment or blank line that slipped in as a setting
            // would fail the case.
            EXPECT_EQ(r.values, c.values);
        }
        EXPECT_TRUE(r.warnings.empty());
    }
}

TEST(SettingsFile, WhatIsNotAFileIsRefusedAtOnce) {
    std::string dir = test::freshDir();
    auto r = readSettingsFromOutside(dir + "/missing.ini", {});
    EXPECT_EQ(r.error, "");  // no file: the defaults
    EXPECT_TRUE(r.values.empty());

    std::string fifo = dir + "/fifo.ini", folder = dir + "/folder.ini", big = dir + "/big.ini";
    // Opening a pipe for reading normally waits for a writer. Nobody writes to this one, so a
    // plain open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    // 70 * 1024 = 71680 bytes against a limit of 65536. The text is one long comment, so nothing
    // but its size can be the cause of the refusal.
    std::ofstream(big) << std::string(70 * 1024, '#');
    ::chmod(big.c_str(), 0600);
    struct Case {
        std::string path;
        // Part of the expected message, or empty when the path counts as a missing file. A path
        // that goes through an ordinary file is an error, whereas one through a folder that isn't
        // there is not.
        const char* says;
    } cases[] = {
        {fifo, "is a named pipe, not a settings file"},  // never waits for a writer
        {folder, "is a folder, not a settings file"},
        {big, "is larger than 64 KiB"},
        {dir + "/missing.ini/x", ""},  // a missing folder on the way is a missing file
        {writeFile("x") + "/below", "Not a directory"},
    };
    for (auto& c : cases) {
        auto start = std::chrono::steady_clock::now();
        auto res = readSettingsFromOutside(c.path, {});
        // The steady clock is unaffected by changes to the system time, so the limit measures real
        // waiting.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        if (*c.says) {
            // The message must name the path, so the user knows which file to look at.
            EXPECT_NE(res.error.find(c.path), std::string::npos) << res.error;
            EXPECT_NE(res.error.find(c.says), std::string::npos) << res.error;
        } else {
            EXPECT_EQ(res.error, "") << c.path;
        }
    }
}

// A secret in a file others can read is left unused, with a line that says
// how to fix it; the file's other settings still count.
TEST(SettingsFile, ASecretInAFileOthersCanReadIsNotUsed) {
    struct Case {
        mode_t mode;
        std::string text;
        // nullopt means the key must be absent from the result, which differs from a key that is
        // present with an empty value.
        std::optional<std::string> key;  // the map key taken from the file
        bool warned;
    } cases[] = {
        {0600, "map.key = K\ndevice.name = n\n", "K", false},
        {0400, "map.key = K\ndevice.name = n\n", "K", false},
        {0640, "map.key = K\ndevice.name = n\n", std::nullopt, true},
        {0604, "map.key = K\ndevice.name = n\n", std::nullopt, true},
        {0644, "device.name = n\n[map]\nkey = K\n", std::nullopt, true},
        {0660, "map.key = K\ndevice.name = n\n", std::nullopt, true},
        {0644, "device.name = n\n", std::nullopt, false},   // nothing secret in it: fine as it is
        {0644, "map.key =\ndevice.name = n\n", "", false},  // an empty key is no secret
    };
    for (auto& c : cases) {
        // The mode is printed in decimal, so 0640 shows up in a failure trace as 416.
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.text);
        std::string path = writeFile(c.text, c.mode);
        auto r = readSettingsFromOutside(path, {});
        EXPECT_EQ(r.error, "");
        // Checked in every case: dropping the secret must not take the harmless settings with it,
        // whether they stand before or after it.
        EXPECT_EQ(r.values["device.name"], "n");
        // find, not operator[], because the latter would add an empty map.key and hide that it was
        // missing.
        auto key = r.values.find("map.key");
        EXPECT_EQ(key == r.values.end() ? std::nullopt : std::optional<std::string>(key->second), c.key);
        // An ASSERT, since the checks below read the first warning.
        ASSERT_EQ(r.warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_NE(r.warnings[0].find(path), std::string::npos) << r.warnings[0];
            EXPECT_NE(r.warnings[0].find("map.key is not used"), std::string::npos) << r.warnings[0];
            EXPECT_NE(r.warnings[0].find("chmod 600"), std::string::npos) << r.warnings[0];
            // The warning may name the setting but must not show its value.
            EXPECT_EQ(r.warnings[0].find("= K"), std::string::npos);
        }
    }
}

TEST(SettingsEnvironment, VariablesNameTheSettings) {
    // The variable's name is the setting's name in capitals, with dots turned into underscores and
    // HOLLYVANE_ in front.
    EXPECT_EQ(settingsVariable("map.key"), "HOLLYVANE_MAP_KEY");
    EXPECT_EQ(settingsVariable("map.icon.player"), "HOLLYVANE_MAP_ICON_PLAYER");
    EXPECT_EQ(settingsVariable("webserver.host"), "HOLLYVANE_WEBSERVER_HOST");

    // The file sets three values in every case, so each row shows both what the environment
    // replaces and what it leaves alone.
    std::string file = writeFile("map.key = fromfile\ndevice.name = fromfile\nemail.recipient = fromfile\n");
    struct Case {
        std::vector<std::string> env;
        std::map<std::string, std::string> expect;  // beside what the file gives
        // A misspelt variable with our prefix gives a warning and the run goes on, while a known
        // variable with a bad value is an error.
        const char* warning;
        const char* error;
    } cases[] = {
        {{"HOLLYVANE_MAP_KEY=fromenv", "PATH=/bin"}, {{"map.key", "fromenv"}}, nullptr, nullptr},
        {{"HOLLYVANE_MAP_ICON_PLAYER=https://i.example/p.png"}, {{"map.icon.player", "https://i.example/p.png"}}, nullptr, nullptr},
        {{"HOLLYVANE_EMAIL_RECIPIENT="}, {{"email.recipient", ""}}, nullptr, nullptr},  // set but empty still counts
        {{"HOLLYVANE_LOCATION=40,-3"}, {{"location", "40,-3"}}, nullptr, nullptr},
        {{"HOLLYVANE_MAPKEY=x"}, {}, "HOLLYVANE_MAPKEY names no setting", nullptr},
        {{"HV_MAP_KEY=x", "hollyvane_map_key=x"}, {}, nullptr, nullptr},  // not ours
        {{"HOLLYVANE_PLATFORM=ios"}, {}, nullptr, "HOLLYVANE_PLATFORM: platform: \"ios\" is not a valid value"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.env[0]);
        auto r = readSettingsFromOutside(file, c.env);
        if (c.error) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            // After an error the values are not meant to be used, so they are not checked.
            continue;
        }
        EXPECT_EQ(r.error, "");
        std::map<std::string, std::string> expect{{"map.key", "fromfile"}, {"device.name", "fromfile"}, {"email.recipient", "fromfile"}};
        // The row's values are laid over the file's. With HOLLYVANE_MAP_KEY=fromenv the map
        // becomes map.key = fromenv and the other two stay fromfile.
        for (auto& [k, v] : c.expect) expect[k] = v;
        // An exact comparison, so variables such as PATH or names without the prefix can't turn up
        // as settings.
        EXPECT_EQ(r.values, expect);
        if (c.warning) {
            ASSERT_EQ(r.warnings.size(), 1u);
            EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos) << r.warnings[0];
        } else {
            EXPECT_TRUE(r.warnings.empty());
        }
    }
}

TEST(SettingsFile, FoundInTheUsersConfigFolder) {
    struct Case {
        // nullopt unsets the variable for the case. With neither variable set there is no folder
        // to look in, and the expected path is empty.
        std::optional<std::string> xdg, home;
        std::string file;
    } cases[] = {
        {"/x/config", "/home/p", "/x/config/hollyvane/settings.ini"},
        {"", "/home/p", "/home/p/.config/hollyvane/settings.ini"},
        {"relative/config", "/home/p", "/home/p/.config/hollyvane/settings.ini"},  // a relative folder counts as unset
        {std::nullopt, "/home/p", "/home/p/.config/hollyvane/settings.ini"},
        {std::nullopt, std::nullopt, ""},
    };
    for (auto& c : cases) {
        // Both live inside the loop body, so the real environment is back before the next row sets
        // its own.
        ScopedEnv x("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(defaultSettingsFile(), c.file);
    }
}

// The command line over the environment over the file over the defaults.
TEST(SettingsFile, CommandLineThenEnvironmentThenFile) {
    std::string config = test::freshDir();
    std::filesystem::create_directories(config + "/hollyvane");
    // Three settings in the file, two of them also in the environment and one of those also on the
    // command line, so each source wins exactly once.
    std::ofstream(config + "/hollyvane/settings.ini") << "device.name = file\nemail.recipient = file\nlink.dance = file\n";
    ::chmod((config + "/hollyvane/settings.ini").c_str(), 0600);
    ScopedEnv x("XDG_CONFIG_HOME", config), e1("HOLLYVANE_EMAIL_RECIPIENT", "env"), e2("HOLLYVANE_LINK_DANCE", "env");
    CommandLine cl = parse({"--headless", "--set", "link.dance=cmd"});
    // -1 means that parsing found no reason to exit and the game may start.
    ASSERT_EQ(cl.exitCode, -1);
    EXPECT_EQ(cl.game.settings["device.name"], "file");
    EXPECT_EQ(cl.game.settings["email.recipient"], "env");
    EXPECT_EQ(cl.game.settings["link.dance"], "cmd");
    // Defaults are not copied into the parsed settings. They are filled in when the game is asked,
    // as the last check of this test shows.
    EXPECT_EQ(cl.game.settings.count("webserver.host"), 0u);  // the built-in default

    test::TestGame g;
    g.opts.settings = cl.game.settings;
    g.start();
    EXPECT_EQ(g.game->setting("link.dance"), "cmd");
    EXPECT_EQ(g.game->setting("webserver.host"), "127.0.0.1:8443");
}

// The real binary: a broken settings file stops it with exit code 2 and a
// message naming the file; the environment's key is redacted like any other.
TEST(SettingsFile, TheBinaryReadsTheFileAndTheEnvironment) {
    std::string config = test::freshDir(), data = test::freshDir();
    std::filesystem::create_directories(config + "/hollyvane");
    std::string file = config + "/hollyvane/settings.ini";
    // Runs the program through the shell and returns its exit code, its standard output and its
    // error text. `env` is placed before the command as variable assignments, and the script, a
    // single dump, comes from a here-document on standard input.
    auto run = [&](const std::string& env) {
        // Both runs and results share one data folder; the redirection empties err.txt at each
        // run, so old messages do not carry over.
        std::string cmd = "XDG_CONFIG_HOME='" + config + "' " + env + " " + HV_BINARY + " --headless --data-dir " + data +
                          " --script - 2>" + data + "/err.txt <<'EOF'\ndump\nEOF\n";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        std::array<char, 4096> buf{};
        while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        // pclose waits for the program to end, so err.txt is complete before it is read.
        int status = pclose(p);
        std::ifstream in(data + "/err.txt");
        std::string err((std::istreambuf_iterator<char>(in)), {});
        // A run that was killed by a signal gives -1, which can't be mistaken for an exit code of
        // the program.
        return std::tuple{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
    };
    std::ofstream(file) << "platform = ios\n";
    auto [code, out, err] = run("");
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find(file + ":1: platform:"), std::string::npos) << err;

    // Opening the stream again truncates the file, so the broken platform line from the first run
    // is gone.
    std::ofstream(file) << "map.key = FileKey1234\n";
    ::chmod(file.c_str(), 0644);
    std::tie(code, out, err) = run("HOLLYVANE_PLATFORM=android");
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(err.find("can be read by other users (mode 0644)"), std::string::npos) << err;
    EXPECT_EQ(err.find("FileKey1234"), std::string::npos);
    // The dump was produced, so the refused key gave a warning and did not stop the game.
    ASSERT_FALSE(out.empty());

    // The file still has mode 0644, but that rule covers secrets in the file; the variable
    // supplies the key here.
    std::tie(code, out, err) = run("HOLLYVANE_MAP_KEY=EnvKey5678");
    EXPECT_EQ(code, 0) << err;
    // The dump must hide the key although this time it is in use.
    EXPECT_EQ(out.find("EnvKey5678"), std::string::npos);
}
