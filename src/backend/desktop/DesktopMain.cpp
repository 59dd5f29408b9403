#include "backend/desktop/DesktopMain.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "backend/desktop/DesktopSession.h"
#include "backend/headless/ScriptRunner.h"

namespace hv {

namespace {

int runScript(DesktopSession& s, const std::string& script) {
    ScriptRunner runner(s.game(), std::cout);
    // The opening frame (the first scene built before the first command) is
    // not shown: `frames 1` presents one frame, as the script says.
    runner.step = [&s] {
        s.backend().holdFrames = s.game().frameCount() == 0;
        s.frame(1.0 / 60.0);
        s.backend().holdFrames = false;
    };
    runner.screenshot = [&s](const std::string& file) { return s.backend().saveFrame(s.game(), file, 1); };
    std::string err;
    if (script == "-") {
        err = runner.run(std::cin, "stdin");
    } else {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "hollyvane: cannot read script " << script << "\n";
            return 2;
        }
        err = runner.run(in, script);
    }
    if (!err.empty()) {
        std::cerr << "hollyvane: " << err << "\n";
        return 1;
    }
    return 0;
}

void runInteractive(DesktopSession& s) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double target = 1.0 / 60.0;
    Uint64 last = SDL_GetPerformanceCounter();
    double dt = target;
    while (!s.game().quitRequested()) {
        Uint64 start = SDL_GetPerformanceCounter();
        s.frame(dt);
        // Without a vertical sync (Xvfb, some drivers) keep to about 60 frames a second.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
        if (spent < target - 0.001) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        Uint64 now = SDL_GetPerformanceCounter();
        dt = std::min(0.1, static_cast<double>(now - last) / freq);
        last = now;
    }
}

}  // namespace

int runDesktop(const CommandLine& cl) {
    // SDL would quietly pick its offscreen driver: a game nobody can see or stop.
    bool noDisplay = !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (noDisplay && cl.script) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (noDisplay && !cl.script) {
        std::cerr << "hollyvane: no display to open the window on (DISPLAY is not set); run with --headless, "
                     "or give a --script (it then renders offscreen)\n";
        return 1;
    }
    try {
        auto session = std::make_unique<DesktopSession>(cl, SessionOptions{.vsync = !cl.script, .scripted = cl.script.has_value()});
        int rc = 0;
        if (cl.script)
            rc = runScript(*session, *cl.script);
        else
            runInteractive(*session);
        // The process ends right after (main.cpp): once the game is closed
        // the window, GL and sound go down with it, without waiting for them.
        session->closeGame();
        session.release();
        return rc;
    } catch (const std::exception& e) {
        std::cerr << "hollyvane: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace hv

// What the game binary looks up after loading this module.
extern "C" int hv_runDesktop(const hv::CommandLine& cl) { return hv::runDesktop(cl); }
