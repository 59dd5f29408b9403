#pragma once
// The window's side of the game: SDL input into InputState, drawing (3D,
// retained UI, GUI pass) and swapping, captures, links and sound (with a
// soft click for pressed controls in scenes that have no click of their own).
#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backend/desktop/AudioMixer.h"
#include "backend/desktop/SceneRenderer.h"
#include "backend/desktop/TextureCache.h"
#include "backend/desktop/UiOverlay.h"
#include "backend/desktop/UiPainter.h"
#include "engine/Backend.h"
#include "platform/Math.h"

namespace hv {

struct Scene;

class DesktopBackend : public Backend {
public:
    // The window's GL context must be current.
    explicit DesktopBackend(SDL_Window* window);
    ~DesktopBackend() override;

    // Scripted runs take their input from the script only; the window still
    // answers being closed.
    bool scripted = false;
    // The framebuffer frames are drawn into: the window's (tests give their own).
    GLuint target = 0;
    // Over a moving 3D scene, the UI that stays put comes from a layer (off
    // only to compare pictures).
    bool overlayUi = true;
    // In a moving 3D scene, the shapes that stand still come from a layer too
    // (off only to compare pictures).
    bool backdrop = true;
    // The next frames run (sound, trails and all) without being drawn or
    // shown: a script's opening frame, so that the frames it asks for are
    // the ones presented.
    bool holdFrames = false;

    void pollInput(Game& game) override;
    void present(Game& game) override;
    void captureScreenshot(Game& game, const std::string& path, int superSize) override;
    void openURL(const std::string& url) override;
    void audioPlay(AudioSource& source) override;
    void audioStop(AudioSource& source) override;
    // A scene that fixes the orientation turns the window, scaled down to fit
    // the display and kept on it; one that takes either gives the window back
    // the shape the player left it in.
    void orientationChanged(Game& game) override;
    void orientationFree(Game& game) override;

    // Draws the current state offscreen at superSize times the screen and
    // writes a PNG (or JPEG for .jpg/.jpeg); empty on success, else why not.
    std::string saveFrame(Game& game, const std::string& path, int superSize);
    // Draws the current state into `framebuffer` as captures do: everything
    // in order, no layers. Nothing is shown.
    void drawInOrder(Game& game, GLuint framebuffer, int width, int height);
    // Keeps the game's screen equal to the drawable size.
    void syncScreen(Game& game);
    int lastDrawCalls() const { return drawCalls_; }
    // Frames actually drawn and swapped (a frame like the one shown is not).
    long framesDrawn() const { return framesDrawn_; }
    // Whether the last frame drawn was copied from the still layers.
    bool drewFromLayers() const { return fromLayers_; }
    // Whether the last frame drawn laid the UI that stays put from its layer.
    bool drewUiFromOverlay() const { return uiFromOverlay_; }
    // Whether the last frame's still shapes came from the backdrop layer.
    bool drewFromBackdrop() const { return scene_->usedBackdrop(); }
    int camerasDrawn() const { return scene_->camerasDrawn(); }
    SceneRenderer& sceneRenderer() { return *scene_; }
    AudioMixer& mixer() { return *mixer_; }

private:
    void handle(Game& game, const SDL_Event& e);
    Vec2 toScreen(Game& game, float windowX, float windowY) const;
    void flushMoves(Game& game);
    bool pressedAControl(Game& game);
    void shapeWindow(Game& game, int width, int height, bool fit);
    void restorePlayerShape(Game& game);
    void draw(Game& game, int width, int height, float dt);
    // Draws into the window unless the frame is the one it shows; whether it drew.
    bool drawIfChanged(Game& game, int width, int height, float dt);

    SDL_Window* window_;
    TextureCache textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<AudioMixer> mixer_;
    bool mouseFinger_ = false;  // the left button is down, playing finger 0
    std::optional<Vec2> pendingMouse_;
    bool pendingFingerMove_ = false;
    std::map<SDL_FingerID, int> fingers_;  // real touches, by SDL id
    std::map<int, Vec2> pendingTouch_;
    long frames_ = 0;
    int drawCalls_ = 0;
    double lastRealtime_ = 0;
    std::optional<uint64_t> shown_;      // fingerprint of what the window shows
    std::optional<uint64_t> lastScene_;  // fingerprint of the last frame's 3D scene
    // The still 3D scene; it with the UI that stays put over it.
    gl::Target sceneLayer_, uiLayer_;
    UiOverlay overlay_;
    bool fromLayers_ = false, uiFromOverlay_ = false;
    uint64_t sceneLayerKey_ = 0, uiLayerKey_ = 0;
    UiPainter::Recording uiNow_, uiLast_;
    long framesDrawn_ = 0;
    const Scene* warmScene_ = nullptr;
    int quietFrames_ = 0;
    bool warmedUp_ = false;
    bool turned_ = false;  // the game turned the window from the player's shape
    std::pair<int, int> playerSize_{0, 0}, playerPos_{0, 0};
};

}  // namespace hv
