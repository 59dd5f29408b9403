#pragma once
// Helpers for the window tests: child processes, a private X server,
// pictures read back from files.
#include <string>
#include <vector>

#include "backend/headless/CommandLine.h"
#include "platform/Math.h"

namespace hv::desktoptest {

// Keeps the GL driver's libraries loaded to the end, so that what they hold
// at exit is still attributed to them (LeakSanitizer suppresses it by name).
void pinDriverLibraries();
// Options for an in-process window on the offscreen driver, silent, seeded,
// with a fixed clock and a fresh data folder; the game's classes registered.
CommandLine offscreenWindowOptions();

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool load(const std::string& file);
    // Mean colour (0..1) over a rectangle given top-left, y down.
    Color mean(const Rect& r) const;
};

// A child process; the destructor kills it if it still runs.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, const std::string& outputFile);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    // Exit code, or -1 when it had not ended after timeoutSeconds (it is then killed).
    int wait(double timeoutSeconds);
    bool running();
    int pid() const { return pid_; }

private:
    int pid_ = -1;
    int status_ = -1;
    bool done_ = false;
};

// Xvfb on a display number it picks itself; empty display() when it failed.
class XServer {
public:
    // screen: WIDTHxHEIGHTxDEPTH
    explicit XServer(const std::string& screen = "1280x1024x24");
    ~XServer();
    const std::string& display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
};

// Output of a shell command, with DISPLAY set.
std::string run(const std::string& display, const std::string& command);
bool haveProgram(const std::string& name);
// Asks a window to close as a window manager would (WM_DELETE_WINDOW).
bool closeWindow(const std::string& display, unsigned long window);
std::string readFile(const std::string& path);

}  // namespace hv::desktoptest
