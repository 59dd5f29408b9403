#pragma once
// A window with its GL context, the desktop backend and a running game, in
// the order they must be torn down. Shared by the game binary and bench/.
#include <SDL.h>

#include <memory>

#include "backend/desktop/DesktopBackend.h"
#include "backend/headless/CommandLine.h"
#include "engine/Game.h"

namespace hv {

struct SessionOptions {
    bool vsync = true;
    bool scripted = false;
};

class DesktopSession {
public:
    // Throws std::runtime_error with a readable reason when no window opens.
    explicit DesktopSession(const CommandLine& cl, SessionOptions options = {});
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    Game& game() { return *game_; }
    DesktopBackend& backend() { return *backend_; }
    SDL_Window* window() const { return window_; }
    void frame(double dt) { game_->frame(dt); }
    // What must be finished before the process ends: the picture worker
    // stopped (mid-picture) and the game closed, its progress store
    // committed and closed. The window, GL and sound are left as they are
    // for the process's exit to take down (closing sound waits out the
    // sound thread's sleep, tens of milliseconds); only the destructor may
    // follow.
    void closeGame();

    // Default window: portrait 540 x 960, made smaller on small displays.
    static constexpr int kDefaultWidth = 540, kDefaultHeight = 960;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<DesktopBackend> backend_;
    std::unique_ptr<Game> game_;
};

}  // namespace hv
