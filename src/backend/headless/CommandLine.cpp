#include "backend/headless/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <regex>

#include "platform/Settings.h"

namespace hv {

std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/hollyvane";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/hollyvane";
    return "./hollyvane-data";
}

bool parseClock(const std::string& text, LocalTime& out) {
    static const std::regex re(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.(\d{1,3}))?)");
    std::smatch m;
    if (!std::regex_match(text, m, re)) return false;
    using namespace std::chrono;
    year_month_day ymd{year{std::stoi(m[1])}, month{static_cast<unsigned>(std::stoi(m[2]))}, day{static_cast<unsigned>(std::stoi(m[3]))}};
    if (!ymd.ok()) return false;
    int h = std::stoi(m[4]), mi = std::stoi(m[5]), s = std::stoi(m[6]);
    if (h > 23 || mi > 59 || s > 59) return false;
    int ms = 0;
    if (m[8].matched) {
        std::string f = m[8].str();
        while (f.size() < 3) f += "0";
        ms = std::stoi(f);
    }
    out = LocalTime{local_days{ymd}.time_since_epoch()} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
    return true;
}

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine cl;
    CLI::App app{"Hollyvane: track Santa, count down to Christmas Eve and play North Pole games."};
    std::string clock, screen = "1080x1920@420", dataDir = defaultDataDir();
    std::vector<std::string> sets;
    std::optional<uint32_t> seed;
    std::string script;
    std::string assets;
    bool verbose = false;
    app.add_flag("--headless", cl.headless, "run without a window (tests, scripts)");
    app.add_option("--script", script, "run a script of input and checks (- for standard input)");
    app.add_option("--data-dir", dataDir, "folder of the progress store and the game's files")->capture_default_str();
    app.add_option("--clock", clock, "device local clock at start, YYYY-MM-DDTHH:MM:SS[.fff]; default: the system clock");
    app.add_option("--seed", seed, "seed of the random generator; default: a fresh one");
    app.add_option("--screen", screen, "screen size and density, WxH[@DPI]")->capture_default_str();
    app.add_option("--set", sets, "a setting, KEY=VALUE (settings below)");
    app.add_option("--assets", assets, "assets folder (developers)");
    app.add_flag("--verbose", verbose, "also write the diagnostic log to standard error");
    std::string footer = "Settings (--set KEY=VALUE) and their defaults:\n";
    for (auto& e : Settings::all())
        footer += "  " + e.key + " = " + (e.secret ? (e.defaultValue.empty() ? "\"\"" : "[redacted]") : "\"" + e.defaultValue + "\"") + "\n      " + e.help + "\n";
    app.footer(footer);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        cl.exitCode = app.exit(e);
        return cl;
    }
    cl.game.headless = cl.headless;
    cl.game.dataDir = dataDir;
    cl.game.assetsDir = assets;
    cl.game.logToStderr = verbose;
    if (!script.empty()) cl.script = script;
    if (seed) {
        cl.game.seed = *seed;
        cl.game.seeded = true;
    }
    if (!clock.empty()) {
        LocalTime t;
        if (!parseClock(clock, t)) {
            std::cerr << "hollyvane: --clock must look like 2026-12-24T12:00:00 (got \"" << clock << "\")\n";
            cl.exitCode = 2;
            return cl;
        }
        cl.game.clock = t;
    }
    static const std::regex screenRe(R"((\d{2,5})x(\d{2,5})(@(\d+(\.\d+)?))?)");
    std::smatch m;
    if (!std::regex_match(screen, m, screenRe)) {
        std::cerr << "hollyvane: --screen must look like 1080x1920@420 (got \"" << screen << "\")\n";
        cl.exitCode = 2;
        return cl;
    }
    cl.game.screen.width = std::stoi(m[1]);
    cl.game.screen.height = std::stoi(m[2]);
    cl.game.screen.dpi = m[4].matched ? std::stof(m[4]) : 420.0f;
    cl.screenGiven = app.count("--screen") > 0;
    cl.dpiGiven = cl.screenGiven && m[4].matched;
    for (auto& s : sets) {
        auto eq = s.find('=');
        std::string key = s.substr(0, eq);
        bool known = false;
        for (auto& e : Settings::all()) known = known || e.key == key;
        if (eq == std::string::npos || !known) {
            std::cerr << "hollyvane: --set needs KEY=VALUE with a known KEY (got \"" << s << "\"); see --help\n";
            cl.exitCode = 2;
            return cl;
        }
        std::string value = s.substr(eq + 1);
        static const std::regex latLon(R"(\s*-?\d+(\.\d+)?\s*,\s*-?\d+(\.\d+)?\s*)");
        bool ok = true;
        if (key == "platform") ok = value == "android" || value == "desktop";
        if (key == "location") ok = value == "timezone" || value == "failed" || value == "initializing" || std::regex_match(value, latLon);
        if (!ok) {
            std::cerr << "hollyvane: --set " << key << ": \"" << value << "\" is not a valid value; see --help\n";
            cl.exitCode = 2;
            return cl;
        }
        cl.game.settings[key] = value;
    }
    return cl;
}

}  // namespace hv
