/*
 * Gathers everything that decides how a run starts, from the arguments, the environment and the
 * settings file, into one CommandLine. The argument parser fills plain local strings first; each
 * is then checked and copied into the result, in a fixed order. The first problem goes through
 * fail(), which prints it and sets an exit code, and the half-filled result is returned at once.
 * Callers must therefore look at exitCode before using anything else: it stays -1 only when every
 * check passed. parseClock is shared with the script command that sets the clock.
 */
#include "backend/headless/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>

#include "backend/headless/ScriptRunner.h"
#include "backend/headless/SettingsSources.h"
#include "engine/NumberText.h"
#include "platform/Settings.h"

namespace hv {

namespace {

// A whole number of at most maxDigits digits within [lo, hi].
bool wholeIn(const std::string& s, size_t maxDigits, long lo, long hi, long& out) {
    // The length is tested before std::stol, which would throw on a number too long for a long. It
    // also means "016384" is refused with maxDigits 5, although its value is in range.
    if (s.empty() || s.size() > maxDigits) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::stol(s);
    return out >= lo && out <= hi;
}

// Only records the failure; the caller still has to return cl itself.
void fail(CommandLine& cl, const std::string& message) {
    std::cerr << "hollyvane: " << message << "\n";
    cl.exitCode = 2;
}

}  // namespace

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset, so an empty XDG_DATA_HOME falls through to
    // HOME, and without HOME to a folder under the current one.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/hollyvane";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/hollyvane";
    return "./hollyvane-data";
}

std::string defaultStateDir() {
    if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x) return std::string(x) + "/hollyvane";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/state/hollyvane";
    return "./hollyvane-data";
}

const char* gameVersion() { return HV_VERSION; }

bool parseClock(const std::string& text, LocalTime& out) {
    // 23 is the length of the longest accepted form, 2026-12-24T12:00:00.000, so longer text is
    // turned away before the regex runs.
    if (text.size() > 23) return false;
    static const std::regex re(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.(\d{1,3}))?)");
    std::smatch m;
    if (!std::regex_match(text, m, re)) return false;
    using namespace std::chrono;
    year_month_day ymd{year{std::stoi(m[1])}, month{static_cast<unsigned>(std::stoi(m[2]))}, day{static_cast<unsigned>(std::stoi(m[3]))}};
    // The pattern checks only the number of digits; ok() refuses dates that do not exist, such as
    // 2026-02-30.
    if (!ymd.ok()) return false;
    int h = std::stoi(m[4]), mi = std::stoi(m[5]), s = std::stoi(m[6]);
    if (h > 23 || mi > 59 || s > 59) return false;
    int ms = 0;
    // Group 8 holds the fraction's digits without the dot. They are padded on the right, so ".5"
    // becomes "500" (500 ms) and ".05" becomes "050" (50 ms).
    if (m[8].matched) {
        std::string f = m[8].str();
        while (f.size() < 3) f += "0";
        ms = std::stoi(f);
    }
    // The date and time are added up as written, with no time zone conversion.
    out = LocalTime{local_days{ymd}.time_since_epoch()} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
    return true;
}

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine cl;
    CLI::App app{"Hollyvane: track Santa, count down to Christmas Eve and play North Pole games."};
    std::string clock, screen = "1080x1920@420", dataDir = defaultDataDir();
    std::vector<std::string> sets;
    // Optional, so that --seed 0 can be told from no seed at all.
    std::optional<uint32_t> seed;
    std::string script;
    std::string assets;
    bool verbose = false;
    app.add_flag("--headless", cl.headless, "run without a window (tests, scripts)");
    app.add_option("--script", script, "run a script of input and checks (- for standard input)");
    app.set_version_flag("--version", std::string("hollyvane ") + gameVersion(), "print the version and exit");
    // The defaults are named, not resolved: the help (and the manual page made
    // from it) is the same on every machine.
    app.add_option("--data-dir", dataDir,
                   "folder of the progress store and the game's files, and of the log when given; "
                   "default: $XDG_DATA_HOME/hollyvane, else ~/.local/share/hollyvane");
    app.add_option("--clock", clock, "device local clock at start, YYYY-MM-DDTHH:MM:SS[.fff]; default: the system clock");
    app.add_option("--seed", seed, "seed of the random generator; default: a fresh one");
    app.add_option("--screen", screen, "screen size and density, WxH[@DPI]")->capture_default_str();
    app.add_option("--set", sets, "a setting, KEY=VALUE (settings below)");
    app.add_option("--assets", assets, "assets folder (developers)");
    app.add_flag("--verbose", verbose, "also write the diagnostic log to standard error");
    std::string footer =
        // The default folder by name, not this machine's path: the manual page is made from this text.
        "Settings (--set KEY=VALUE, the environment variable HOLLYVANE_KEY with dots as underscores, or KEY = VALUE lines in "
        "$XDG_CONFIG_HOME/hollyvane/settings.ini, by default ~/.config/hollyvane/settings.ini; in that order of precedence) "
        "and their defaults:\n";
    for (auto& e : Settings::all())
        footer += "  " + e.key + " = " + (e.secret ? (e.defaultValue.empty() ? "\"\"" : "[redacted]") : "\"" + e.defaultValue + "\"") +
                  "\n      " + e.help + "\n";
    // The command list comes from the runner's own table, so the help shows the commands that
    // runLine accepts.
    footer += "\nScript commands (--script FILE: one a line; docs/scripting.md has the details):\n" + ScriptRunner::help();
    app.footer(footer);
    try {
        // CLI11 also reports --help and --version by throwing, which is why the handler below has
        // a successful outcome.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; every refused option exits 2.
        int rc = app.exit(e);
        cl.exitCode = rc == 0 ? 0 : 2;
        return cl;
    }
    // An empty value is a bad value, never "use the default".
    for (const char* name : {"--script", "--data-dir", "--clock", "--seed", "--screen", "--assets"}) {
        // results() holds the values as typed. Without this check, --clock "" would look the same
        // as no --clock to the empty() tests below.
        const CLI::Option* o = app.get_option(name);
        for (auto& r : o->results())
            if (r.empty()) {
                fail(cl, std::string(name) + " needs a value (got an empty one); see --help");
                return cl;
            }
    }
    cl.game.headless = cl.headless;
    cl.game.dataDir = dataDir;
    // A run given its own folder keeps all it writes there (tests, a copy on
    // a stick); otherwise the log is state, kept apart from the progress.
    cl.logDir = app.count("--data-dir") > 0 ? dataDir : defaultStateDir();
    cl.game.assetsDir = assets;
    cl.game.logToStderr = verbose;
    if (!script.empty()) {
        // With an error code, is_directory returns false for a missing path instead of throwing; a
        // script that cannot be opened is reported later, by the code that opens it.
        std::error_code ec;
        if (script != "-" && std::filesystem::is_directory(script, ec)) {
            fail(cl, "--script " + clipped(script) + " is a folder, not a script");
            return cl;
        }
        cl.script = script;
    }
    if (seed) {
        cl.game.seed = *seed;
        cl.game.seeded = true;
    }
    if (!clock.empty()) {
        LocalTime t;
        if (!parseClock(clock, t)) {
            fail(cl, "--clock must look like 2026-12-24T12:00:00 (got \"" + clipped(clock) + "\")");
            return cl;
        }
        cl.game.clock = t;
    }
    // WxH[@DPI]: sizes 16 to 16384 pixels, a density of 1 to 10000 dots per inch.
    auto x = screen.find('x');
    // For 1080x1920@420, x is 4 and at is 9, so w is "1080", h is the four characters from 5,
    // "1920", and dpi is "420".
    auto at = screen.find('@');
    std::string w = screen.substr(0, x),
                h = x == std::string::npos ? "" : screen.substr(x + 1, at == std::string::npos ? std::string::npos : at - x - 1);
    std::string dpi = at == std::string::npos ? "" : screen.substr(at + 1);
    long width = 0, height = 0;
    // The order of the tests matters: dpi[0] and std::stod are reached only for text that
    // isDecimal has accepted.
    if (x == std::string::npos || (at != std::string::npos && at < x) || !wholeIn(w, 5, 16, 16384, width) ||
        !wholeIn(h, 5, 16, 16384, height) ||
        (at != std::string::npos &&
         (!isDecimal(dpi, 12, false) || dpi[0] == '-' || dpi[0] == '+' || std::stod(dpi) < 1 || std::stod(dpi) > 10000))) {
        fail(cl, "--screen must look like 1080x1920@420, each size 16 to 16384, the density 1 to 10000 (got \"" + clipped(screen) + "\")");
        return cl;
    }
    cl.game.screen.width = static_cast<int>(width);
    cl.game.screen.height = static_cast<int>(height);
    cl.game.screen.dpi = at != std::string::npos ? std::stof(dpi) : 420.0f;
    cl.screenGiven = app.count("--screen") > 0;
    // The built-in screen text has an @ part of its own, so finding an @ proves nothing unless
    // --screen was given. With --screen 800x600 this is false and the density is 420.
    cl.dpiGiven = cl.screenGiven && at != std::string::npos;
    // The settings file, then the environment over it, then --set over both.
    SettingsFromOutside outside = readSettingsFromOutside(defaultSettingsFile(), processEnvironment());
    // Warnings are printed and the run goes on; only an error stops it.
    for (auto& w : outside.warnings) std::cerr << "hollyvane: " << w << "\n";
    if (!outside.error.empty()) {
        fail(cl, outside.error);
        return cl;
    }
    cl.game.settings = outside.values;
    for (auto& s : sets) {
        // Split at the first '=', so a value may contain more of them: a.b=c=d gives the key a.b
        // and the value c=d.
        auto eq = s.find('=');
        std::string key = s.substr(0, eq);
        bool known = false;
        for (auto& e : Settings::all()) known = known || e.key == key;
        if (eq == std::string::npos || !known) {
            fail(cl, "--set needs KEY=VALUE with a known KEY (got \"" + clipped(s) + "\"); see --help");
            return cl;
        }
        std::string value = s.substr(eq + 1);
        if (auto problem = settingValueProblem(key, value); !problem.empty()) {
            fail(cl, "--set " + problem);
            return cl;
        }
        // Overwrites what the file or environment gave, and an earlier --set of the same key.
        cl.game.settings[key] = value;
    }
    return cl;
}

}  // namespace hv
