// The game in a web page: the desktop backend's renderer, input and sound on
// WebGL 2 and Web Audio, driven by the browser's animation frames. The page
// (shell.html) mounts the progress store's folder on IndexedDB, fetches a
// script when one is asked for, and passes the query string as the command
// line.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backend/desktop/DesktopBackend.h"
#include "backend/headless/CommandLine.h"
#include "backend/headless/ScriptRunner.h"
#include "backend/headless/SettingsSources.h"
#include "backend/web/WebMain.h"
#include "engine/Dump.h"
#include "engine/Game.h"
#include "engine/LogSink.h"
#include "engine/SqliteStore.h"
#include "engine/audio/Synth.h"
#include "engine/http/MapLayers.h"
#include "engine/http/HttpClient.h"
#include "engine/services/Services.h"
#include "platform/Log.h"

namespace hv {

namespace {

// A script read line by line over many animation frames, so the page keeps
// drawing and answering; each frame of the game is still 1/60 s.
class PageScript {
public:
    PageScript(Game& game, std::vector<std::string> lines) : runner_(game, out_), game_(game), lines_(std::move(lines)) {}
    std::function<void()>& step() { return runner_.step; }

    // Runs what fits in this animation frame; false once the script is over.
    bool run(double budgetMs) {
        try {
            return runSome(budgetMs);
        } catch (const std::exception& e) {
            return report(e.what());
        } catch (...) {
            return report("stopped by an exception");
        }
    }

private:
    bool runSome(double budgetMs) {
        double start = emscripten_get_now();
        if (!started_) {
            started_ = true;
            if (game_.frameCount() == 0) runner_.runLine("frames 1");  // scripts begin on the opened app
        }
        while (emscripten_get_now() - start < budgetMs) {
            if (framesLeft_ > 0) {
                --framesLeft_;
                if (!report(runner_.runLine("frames 1"))) return false;
                continue;
            }
            if (waitingHttp_) {
                if (game_.services().http->inFlight() == 0) {
                    waitingHttp_ = false;
                } else if (emscripten_get_now() > httpDeadline_) {
                    return report("wait-http: " + std::to_string(game_.services().http->inFlight()) + " request(s) still in flight");
                } else {
                    // Real time has to pass for the browser to answer: one frame per animation frame.
                    return report(runner_.runLine("frames 1"));
                }
                continue;
            }
            if (game_.quitRequested() || next_ >= lines_.size()) return finish();
            const std::string& line = lines_[next_++];
            std::istringstream words(line);
            std::string cmd, arg, extra;
            words >> cmd >> arg;
            bool one = !arg.empty() && !(words >> extra);
            char* end = nullptr;
            if (cmd == "frames" && one) {
                long n = std::strtol(arg.c_str(), &end, 10);
                if (*end == 0 && n >= 0 && n <= 4L * 3600 * 60) {
                    framesLeft_ = n;
                    continue;
                }
            } else if (cmd == "seconds" && one) {
                double s = std::strtod(arg.c_str(), &end);
                if (*end == 0 && s >= 0 && s <= 4.0 * 3600) {
                    framesLeft_ = static_cast<long>(std::ceil(s * 60.0 - 1e-6));
                    continue;
                }
            } else if (cmd == "wait-http" && (arg.empty() || one)) {
                double s = arg.empty() ? 10 : std::strtod(arg.c_str(), &end);
                if (arg.empty() || (*end == 0 && s >= 0 && s <= 600)) {
                    waitingHttp_ = true;
                    httpDeadline_ = emscripten_get_now() + s * 1000;
                    continue;
                }
            }
            std::string err;
            try {
                err = runner_.runLine(line);
            } catch (const std::exception& e) {
                err = e.what();
            }
            if (!report(err)) return false;
        }
        return true;
    }

    // Hands the dumps written so far to the page; false (the script stops) on an error.
    bool report(const std::string& err) {
        std::string text = out_.str();
        out_.str("");
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) emit(l);
        if (err.empty()) return true;
        emit(nlohmann::json{{"error", "script:" + std::to_string(next_) + ": " + err}}.dump());
        return false;
    }
    bool finish() {
        report("");
        emit(R"({"done": true})");
        return false;
    }
    static void emit(const std::string& line) {
        EM_ASM({ hvPage.dump(UTF8ToString($0)); }, line.c_str());
    }

    std::ostringstream out_;
    ScriptRunner runner_;
    Game& game_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    long framesLeft_ = 0;
    bool started_ = false, waitingHttp_ = false;
    double httpDeadline_ = 0;
};

// A page cannot turn the device. A scene that wants the other orientation
// than the page's is shown at its own shape (the page's, turned), as large as
// the page allows, between bars; it fills the page again once the page is
// turned too (a phone rotated) or the next scene takes either.
class PageBackend : public DesktopBackend {
public:
    PageBackend(SDL_Window* window, bool fixedSize) : DesktopBackend(window), window_(window), fixedSize_(fixedSize) {}

    void orientationChanged(Game& game) override {
        // A run given its size (?screen=) turns it as the window does.
        if (fixedSize_) return DesktopBackend::orientationChanged(game);
        wantLandscape_ = game.screen().width > game.screen().height;
        fit(game);
    }
    void orientationFree(Game& game) override {
        if (fixedSize_) return DesktopBackend::orientationFree(game);
        if (wantLandscape_ < 0) return;
        wantLandscape_ = -1;
        fit(game);
        bool landscape = game.screen().width > game.screen().height;
        game.noteOrientation(landscape ? Orientation::LandscapeLeft : Orientation::Portrait);
    }
    void pollInput(Game& game) override {
        DesktopBackend::pollInput(game);
        // The page was resized (the canvas fills it again): fit anew.
        if (wantLandscape_ >= 0 && (game.screen().width > game.screen().height) != (wantLandscape_ == 1)) fit(game);
    }

private:
    void fit(Game& game) {
        double pw = EM_ASM_DOUBLE({ return window.innerWidth; }), ph = EM_ASM_DOUBLE({ return window.innerHeight; });
        double w = pw, h = ph;
        if (wantLandscape_ >= 0 && (pw > ph) != (wantLandscape_ == 1)) {
            double k = std::min(pw / ph, ph / pw);
            w = std::floor(ph * k), h = std::floor(pw * k);
        }
        EM_ASM({ hvPage.fitCanvas($0, $1); }, w, h);
        SDL_SetWindowSize(window_, static_cast<int>(w), static_cast<int>(h));
        syncScreen(game);
    }

    SDL_Window* window_;
    bool fixedSize_;
    int wantLandscape_ = -1;  // -1 either, 0 portrait, 1 landscape
};

struct Page {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<DesktopBackend> backend;
    std::unique_ptr<Game> game;
    std::unique_ptr<PageScript> script;
    double last = 0;
    long savedCommits = 0;
    int backPresses = 0;  // the browser's back gesture, waiting to reach the game
    bool backDown = false;
    bool scriptOver = false;
    bool firstFrame = true;
    bool playAfterScript = false;
    bool mapsRead = false;
};

Page* gPage = nullptr;

// Of a 60 Hz frame's 16.7 ms, what the page's own work may take: the rest is
// the browser's (compositing, the GPU process).
constexpr double kFrameBudgetMs = 10;
constexpr double kMinSliceMs = 2;
constexpr double kQuietMs = 4;

void pushBackKey(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}

void persistIfChanged(Page& p) {
    long commits = p.game->store().commits();
    if (commits == p.savedCommits) return;
    p.savedCommits = commits;
    EM_ASM({ hvPage.persist(); });
}

void frame() {
    Page& p = *gPage;
    double now = emscripten_get_now();
    if (p.script && !(p.scriptOver && p.playAfterScript)) {
        // Each game frame is drawn as it runs; the page shows the last of them.
        if (!p.scriptOver && !p.script->run(30)) {
            p.scriptOver = true;
            // ?play: the game goes on in real time from where the script left it (the bench).
            if (p.playAfterScript) p.backend->scripted = false;
        }
    } else {
        // The back key: down in one frame, up in the next.
        if (p.backDown) {
            pushBackKey(false);
            p.backDown = false;
        } else if (p.backPresses > 0) {
            --p.backPresses;
            pushBackKey(true);
            p.backDown = true;
        }
        double dt = p.firstFrame ? 1.0 / 60.0 : std::min(0.1, (now - p.last) / 1000.0);
        try {
            p.game->frame(dt);
        } catch (const std::exception& e) {
            EM_ASM({ hvPage.fail("The game stopped: " + UTF8ToString($0)); }, e.what());
            emscripten_cancel_main_loop();
            return;
        }
    }
    p.last = now;
    persistIfChanged(p);
    // Clips heard for the first time, a slice each frame in what is left of
    // it (a little even after a slow frame), so no frame waits for a tune.
    double until = std::max(now + kFrameBudgetMs, emscripten_get_now() + kMinSliceMs);
    bool soundsDone = Synth::synthesiseWanted([until] { return emscripten_get_now() < until; });
    // The built-in map's files, one a quiet frame, so that opening a map
    // does not read them all in one frame.
    if (soundsDone && !p.mapsRead && !p.firstFrame && emscripten_get_now() - now < kQuietMs)
        p.mapsRead = readMapLayersAhead(p.game->options().assetsDir + "/maps");
    // What the frame cost, for the page's bench.
    EM_ASM({ hvPage.frameTime($0); }, emscripten_get_now() - now);
    if (p.firstFrame) {
        p.firstFrame = false;
        EM_ASM({ hvPage.firstFrame(); });
    }
    if (p.game->quitRequested() && !p.script) {
        p.game->store().flush();
        persistIfChanged(p);
        EM_ASM({ hvPage.quit(); });
        emscripten_cancel_main_loop();
    }
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

}  // namespace

}  // namespace hv

extern "C" {
// The browser's back gesture (the page keeps one history entry of its own to catch it).
EMSCRIPTEN_KEEPALIVE void hv_back() {
    if (hv::gPage) ++hv::gPage->backPresses;
}
// Frames run so far, and the scene on show (the page's tests read them).
EMSCRIPTEN_KEEPALIVE int hv_frames() { return hv::gPage && hv::gPage->game ? static_cast<int>(hv::gPage->game->frameCount()) : 0; }
// The game's state as a dump line, for tests of a page played in real time
// (it drains the dump's lists of sounds and requests, as a script's dump does).
EMSCRIPTEN_KEEPALIVE const char* hv_dump() {
    static std::string line;
    line = hv::gPage && hv::gPage->game && hv::gPage->game->frameCount() > 0 ? hv::dumpLine(*hv::gPage->game) : "{}";
    return line.c_str();
}
// Asks for a scene as a button would: it loads at the start of the next frame,
// whose cost the bench then sees. 0 when there is no such scene.
EMSCRIPTEN_KEEPALIVE int hv_load(const char* name) {
    if (!hv::gPage || !hv::gPage->game || !hv::gPage->game->hasScene(name)) return 0;
    hv::gPage->game->requestLoad(name);
    return 1;
}
// Turns the window backend's still layers (the 3D backdrop, the UI that stays
// put) off or on, so the bench can compare what they cost the browser.
EMSCRIPTEN_KEEPALIVE void hv_layers(int backdrop, int overlayUi) {
    if (!hv::gPage || !hv::gPage->backend) return;
    hv::gPage->backend->backdrop = backdrop != 0;
    hv::gPage->backend->overlayUi = overlayUi != 0;
}
EMSCRIPTEN_KEEPALIVE const char* hv_scene() {
    static std::string name;
    name = hv::gPage && hv::gPage->game && hv::gPage->game->frameCount() > 0 ? hv::gPage->game->scene().name : "";
    return name.c_str();
}
}

namespace hv {
namespace {

// settings.ini beside the page, which the page copies to where the desktop
// keeps its settings file. A file the game cannot use is set aside with a
// message in the page: the game plays on with the address's settings.
void checkPageSettings() {
    setenv("XDG_CONFIG_HOME", "/config", 1);
    const std::string file = defaultSettingsFile();
    SettingsFromOutside s = readSettingsFromOutside(file, {});
    if (s.error.empty()) return;
    std::string why = s.error;
    for (size_t at; (at = why.find(file)) != std::string::npos;) why.replace(at, file.size(), "settings.ini");
    std::cerr << "hollyvane: " << why << "\n";
    EM_ASM({ hvPage.say("The page's settings file was not used: " + UTF8ToString($0) + ". The game plays without it."); },
           why.c_str());
    std::remove(file.c_str());
}

}  // namespace
}  // namespace hv

int hv::runWeb(int argc, char** argv) {
    checkPageSettings();
    CommandLine cl = parseCommandLine(argc, argv);
    if (cl.exitCode >= 0) {
        EM_ASM({ hvPage.fail("the page's options were refused (see the console)"); });
        return cl.exitCode;
    }
    cl.game.assetsDir = "/assets";
    cl.game.headless = false;
    LogSink::open(cl.game.dataDir + "/hollyvane.log", cl.game.logToStderr);

    static Page page;
    gPage = &page;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        EM_ASM({ hvPage.fail("the page could not start its video: " + UTF8ToString($0)); }, SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // A scripted run draws at the size it was given; a player's page fills the browser.
    int w = cl.screenGiven ? cl.game.screen.width : EM_ASM_INT({ return window.innerWidth; });
    int h = cl.screenGiven ? cl.game.screen.height : EM_ASM_INT({ return window.innerHeight; });
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (cl.screenGiven ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    page.window = SDL_CreateWindow("Hollyvane", 0, 0, w, h, flags);
    page.context = page.window ? SDL_GL_CreateContext(page.window) : nullptr;
    if (!page.context) {
        EM_ASM({ hvPage.fail("this browser gives the page no WebGL 2: " + UTF8ToString($0)); }, SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(page.window, page.context);
    Log::info(std::string("page: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    GameOptions opts = cl.game;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(page.window, &dw, &dh);
    if (dw > 0 && dh > 0) opts.screen.width = dw, opts.screen.height = dh;
    // A CSS pixel is about 1/160 inch on phones and tablets, 1/96 on laptops.
    if (!cl.dpiGiven)
        opts.screen.dpi = static_cast<float>(
            EM_ASM_DOUBLE({ return (matchMedia("(pointer: coarse)").matches ? 160 : 96) * (window.devicePixelRatio || 1); }));
    try {
        page.backend = std::make_unique<PageBackend>(page.window, cl.screenGiven);
        page.backend->scripted = cl.script.has_value();
        // Through ANGLE and SwiftShader the backdrop layer's copies (depth and
        // stencil tile by tile, then the colour into the canvas) cost more than
        // drawing the still shapes again: 6 ms a frame, the reindeer run's
        // missed frames. The picture is the same either way.
        page.backend->backdrop = false;
        page.game = std::make_unique<Game>(opts);
    } catch (const std::exception& e) {
        EM_ASM({ hvPage.fail("the game could not start: " + UTF8ToString($0)); }, e.what());
        return 1;
    }
    page.game->becomeCurrentHere();
    page.game->setBackend(page.backend.get());
    page.savedCommits = page.game->store().commits();
    if (const std::string& problem = page.game->store().problem(); !problem.empty())
        EM_ASM({ console.warn(UTF8ToString($0)); }, problem.c_str());
    if (cl.script) {
        page.script = std::make_unique<PageScript>(*page.game, readLines(*cl.script));
        page.script->step() = [] { gPage->game->frame(1.0 / 60.0); };
        page.playAfterScript = EM_ASM_INT({ return new URLSearchParams(location.search).has("play") ? 1 : 0; }) != 0;
    }
    page.last = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
