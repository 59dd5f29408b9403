#include "backend/desktop/DesktopSession.h"

#include <malloc.h>

#include <algorithm>
#include <future>
#include <stdexcept>
#include <string>

#include "backend/desktop/UiPainter.h"
#include "engine/PicturesAhead.h"
#include "engine/http/HttpClient.h"
#include "engine/services/Services.h"
#include "platform/Log.h"
#include "platform/Picture.h"

namespace hv {

DesktopSession::DesktopSession(const CommandLine& cl, SessionOptions options) {
    // One malloc arena: the workers (font baking, pictures, sounds, the map)
    // would each keep an arena of pages they freed, which the driver's
    // shader compiles on the main thread then cannot reuse.
    mallopt(M_ARENA_MAX, 1);
    // Blocks under 4 MB come from the heap, not each from fresh pages of
    // its own: glibc's threshold only rises as mmapped blocks are freed, so
    // at start-up the driver's textures and buffers would each fault in new
    // pages (a third of the faults before the first frame) while the pages
    // the font files left stood free.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    UiPainter::startBakingFonts();
    Pictures::drawAheadForFirstScene(cl.game.assetsDir);
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("cannot start the window system: ") + SDL_GetError() +
                                 " (run with --headless, or set SDL_VIDEODRIVER=offscreen)");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    int w = kDefaultWidth, h = kDefaultHeight;
    if (cl.screenGiven) {
        w = cl.game.screen.width;
        h = cl.game.screen.height;
    } else {
        SDL_Rect usable;
        bool realDisplay = std::string(SDL_GetCurrentVideoDriver()) != "offscreen";
        if (realDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h) {
            float k = static_cast<float>(usable.h) * 0.92f / static_cast<float>(h);
            w = static_cast<int>(static_cast<float>(w) * k);
            h = static_cast<int>(static_cast<float>(h) * k);
        }
    }
    // The game needs no window: it is built (the progress store opened, the
    // scene list read) on a worker while the window system starts the GL
    // driver, and told the drawable's size and the display's dpi after.
    GameOptions opts = cl.game;
    opts.screen.width = w;
    opts.screen.height = h;
    auto building = std::async(std::launch::async, [opts] { return std::make_unique<Game>(opts); });
    window_ = SDL_CreateWindow("Hollyvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("cannot open a window: " + why + " (run with --headless, or set SDL_VIDEODRIVER=offscreen)");
    }
    if (PictureRef icon = Pictures::get("ui-star")) {
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->pixels().data(), icon->width, icon->height, 32, icon->width * 4,
                                                                      SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(window_, surface);
            SDL_FreeSurface(surface);
        }
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw std::runtime_error("cannot get OpenGL 3.3: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    Log::info(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", video driver " + SDL_GetCurrentVideoDriver());

    backend_ = std::make_unique<DesktopBackend>(window_);
    backend_->scripted = options.scripted;

    game_ = building.get();
    game_->becomeCurrentHere();
    ScreenSpec& screen = game_->screen();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (dw > 0 && dh > 0) screen.width = dw, screen.height = dh;
    float ddpi = 0;
    if (!cl.dpiGiven && SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window_)), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        screen.dpi = ddpi;
    game_->setBackend(backend_.get());
    // A player's window never waits for the map to be drawn.
    if (!options.scripted) game_->services().http->setWaitForBuiltin(false);
}

void DesktopSession::closeGame() {
    Pictures::stopDrawingAhead();
    if (game_ && backend_) Log::info("window: closing after " + std::to_string(backend_->framesDrawn()) + " frames shown");
    game_.reset();
}

DesktopSession::~DesktopSession() {
    closeGame();
    backend_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

}  // namespace hv
