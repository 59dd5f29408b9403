#pragma once
// Command-line options shared by the headless runner and the window.
#include <optional>
#include <string>

#include "engine/Game.h"

namespace hv {

struct CommandLine {
    GameOptions game;
    bool headless = false;
    std::optional<std::string> script;  // "-" for standard input
    bool screenGiven = false;           // --screen was on the command line
    bool dpiGiven = false;              // ... with an @DPI part
    int exitCode = -1;                  // >= 0: stop now with this code (help, bad options)
    std::string logDir;                 // the log's folder: the state folder, or --data-dir's when given
};

CommandLine parseCommandLine(int argc, char** argv);
std::string defaultDataDir();
// $XDG_STATE_HOME/hollyvane, else ~/.local/state/hollyvane.
std::string defaultStateDir();
// The game's version, as --version and the log's first line give it.
const char* gameVersion();
// "2026-12-24T12:00:00[.fff]"; false when malformed.
bool parseClock(const std::string& text, LocalTime& out);

}  // namespace hv
