#include "backend/desktop/DesktopBackend.h"

#include <malloc.h>
#include <stb_image_write.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/Game.h"
#include "engine/GuiPass.h"
#include "engine/PicturesAhead.h"
#include "engine/services/AdsState.h"
#include "engine/services/DesktopRequests.h"
#include "engine/services/Services.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace hv {

DesktopBackend::DesktopBackend(SDL_Window* window) : window_(window) {
    scene_ = std::make_unique<SceneRenderer>(textures_);
    ui_ = std::make_unique<UiPainter>(textures_);
    mixer_ = std::make_unique<AudioMixer>();
}

DesktopBackend::~DesktopBackend() {
    sceneLayer_.destroy();
    uiLayer_.destroy();
}

Vec2 DesktopBackend::toScreen(Game& game, float wx, float wy) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    auto& s = game.screen();
    float x = wx * static_cast<float>(s.width) / static_cast<float>(std::max(1, ww));
    float y = wy * static_cast<float>(s.height) / static_cast<float>(std::max(1, wh));
    return {x, static_cast<float>(s.height) - y};
}

void DesktopBackend::flushMoves(Game& game) {
    auto& in = game.input();
    if (pendingMouse_) {
        in.mouseMove(*pendingMouse_);
        if (pendingFingerMove_) in.touch(0, TouchPhase::Moved, *pendingMouse_);
    }
    pendingMouse_.reset();
    pendingFingerMove_ = false;
    for (auto& [f, p] : pendingTouch_) in.touch(f, TouchPhase::Moved, p);
    pendingTouch_.clear();
}

void DesktopBackend::handle(Game& game, const SDL_Event& e) {
    auto& in = game.input();
    if (e.type == SDL_QUIT) {
        game.requestQuit();
        return;
    }
    // The window's pixels may be lost or stale: the next frame is drawn whatever it holds.
    if (e.type == SDL_WINDOWEVENT) shown_.reset();
    if (scripted) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // real touches arrive as fingers
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b < 0) return;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            flushMoves(game);
            Vec2 p = toScreen(game, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            in.mouseButton(b, down, p);
            if (b == 0 && down != mouseFinger_) {
                in.touch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
                mouseFinger_ = down;
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            pendingMouse_ = toScreen(game, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            pendingFingerMove_ = pendingFingerMove_ || mouseFinger_;
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto& s = game.screen();
            Vec2 p(e.tfinger.x * static_cast<float>(s.width), (1 - e.tfinger.y) * static_cast<float>(s.height));
            if (e.type == SDL_FINGERDOWN) {
                // The lowest free finger number; 0 is the mouse's while it is down.
                std::set<int> used;
                for (auto& [id, n] : fingers_) used.insert(n);
                if (mouseFinger_) used.insert(0);
                int n = 0;
                while (used.count(n)) ++n;
                fingers_[e.tfinger.fingerId] = n;
                flushMoves(game);
                in.touch(n, TouchPhase::Began, p);
                return;
            }
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return;
            if (e.type == SDL_FINGERMOTION) {
                pendingTouch_[it->second] = p;
                return;
            }
            flushMoves(game);
            in.touch(it->second, TouchPhase::Ended, p);
            fingers_.erase(it);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;
            Key k;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK: k = Key::Escape; break;
                case SDLK_LEFT: k = Key::Left; break;
                case SDLK_RIGHT: k = Key::Right; break;
                case SDLK_UP: k = Key::Up; break;
                case SDLK_DOWN: k = Key::Down; break;
                case SDLK_s: k = Key::S; break;
                case SDLK_SPACE: k = Key::Space; break;
                default: return;
            }
            in.key(k, e.type == SDL_KEYDOWN);
            return;
        }
        default: return;
    }
}

void DesktopBackend::syncScreen(Game& game) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    auto& s = game.screen();
    if (s.width != w || s.height != h) {
        s.width = w;
        s.height = h;
    }
}

void DesktopBackend::pollInput(Game& game) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(game, e);
    flushMoves(game);
    syncScreen(game);
}

void DesktopBackend::draw(Game& game, int width, int height, float dt) {
    drawCalls_ = scene_->draw(game, width, height);
    ui_->build(game, dt);
    ui_->render(width, height);
}

bool DesktopBackend::drawIfChanged(Game& game, int width, int height, float dt) {
    uint64_t sceneKey = scene_->prepare(game, width, height) ^ textures_.uploads() * 0xc2b2ae3d27d4eb4full;
    ui_->build(game, dt);
    uint64_t h = sceneKey ^ ui_->fingerprint() * 0x9e3779b97f4a7c15ull;
    bool still = lastScene_ && *lastScene_ == sceneKey;
    lastScene_ = sceneKey;
    if (shown_ && *shown_ == h) return false;
    shown_ = h;
    ui_->record(uiNow_);
    const UiPainter::Ranges all{{0, uiNow_.elements}};
    bool order = gl::windowOrder(target);
    bool sceneLayer = sceneLayer_.is(width, height, order) && sceneLayerKey_ == sceneKey;
    if (!sceneLayer && still) {
        // A 3D scene that stands still under a moving UI (the home screen's
        // snow) is drawn once, into a layer copied each frame.
        // It is drawn with the window's own depth buffer and copied out, so
        // the layer holds colour only.
        sceneLayer = sceneLayer_.is(width, height, order) || sceneLayer_.create(width, height, false, order);
        if (sceneLayer) {
            scene_->dropBackdrop();
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            drawCalls_ = scene_->render();
            gl::copy(target, sceneLayer_);
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            sceneLayerKey_ = sceneKey;
            uiLayer_.destroy();
        }
    }
    if (!sceneLayer) {
        // Moving scenes draw straight into the window; the still layers' memory goes.
        sceneLayer_.destroy();
        uiLayer_.destroy();
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        if (!backdrop) scene_->dropBackdrop();
        drawCalls_ = scene_->render(backdrop);
        // The UI that stays put is laid over them from its own layer, and
        // only what changes (with whatever it passes under) is painted.
        UiPainter::Ranges back, front;
        uint64_t backKey = 0;
        bool paired = overlayUi && UiPainter::split(uiNow_, uiLast_, back, front, backKey) && !back.empty();
        bool layered = paired;
        if (layered) {
            auto boxes = [&] {
                float sx = static_cast<float>(width) / static_cast<float>(game.screen().width);
                float sy = static_cast<float>(height) / static_cast<float>(game.screen().height);
                std::vector<Rect> b = ui_->boxes(uiNow_, back);
                for (Rect& r : b) r = {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
                // A pixel of margin: antialiased edges reach just past their vertices.
                return disjointBoxes(std::move(b), 1.5f * std::max(sx, sy), static_cast<float>(width), static_cast<float>(height));
            };
            layered = overlay_.prepare(width, height, backKey, boxes, [&] { ui_->render(width, height, back); });
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        uiFromOverlay_ = layered;
        if (layered) {
            overlay_.composite();
            ui_->render(width, height, front);
        } else {
            if (!paired) overlay_.destroy();
            ui_->render(width, height, all);
        }
    } else {
        uiFromOverlay_ = false;
        overlay_.destroy();
        // Over it, the UI that stays put goes into a second layer, and only
        // what moves (with whatever it passes under) is painted each frame.
        UiPainter::Ranges back, front;
        uint64_t backKey = 0;
        // The layers are only ever copied out of and into the frame the
        // UI is painted in (llvmpipe copies the window's layers as memory).
        if (!UiPainter::split(uiNow_, uiLast_, back, front, backKey)) {
            gl::copy(sceneLayer_, target);
            ui_->render(width, height, all);
        } else {
            if (!uiLayer_.is(width, height, order) || uiLayerKey_ != backKey) {
                gl::copy(sceneLayer_, target);
                ui_->render(width, height, back);
                if (uiLayer_.is(width, height, order) || uiLayer_.create(width, height, false, order)) {
                    gl::copy(target, uiLayer_);
                    uiLayerKey_ = backKey;
                }
            } else {
                gl::copy(uiLayer_, target);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            ui_->render(width, height, front);
        }
    }
    fromLayers_ = sceneLayer;
    std::swap(uiLast_, uiNow_);
    ++framesDrawn_;
    return true;
}

// A control answered the pointer this frame: a button of the retained UI or
// of the GUI pass was released over where it was pressed.
bool DesktopBackend::pressedAControl(Game& game) {
    auto& in = game.input();
    auto& pointer = game.pointer();
    // An overlay (the house ads, a modal panel) had it, unless its own controls answered.
    if (!in.mouseUp(0) || (pointer.taken() && !pointer.takenControls())) return false;
    Vec2 p = in.mousePosition();
    if (GameObject* sel = game.selectedUI.get())
        if (UIElement* ui = sel->ui(); ui && ui->kind == UIKind::Button && ui->interactable && ui->screenRect().contains(p)) return true;
    if (pointer.taken()) return false;  // the GUI pass saw nothing
    auto& g = game.gui();
    Vec2 gp(p.x, static_cast<float>(game.screen().height) - p.y);
    for (const GuiItem& item : g.lastItems)
        if (item.kind == "button" && item.rect.contains(gp) && item.rect.contains(g.downPos)) return true;
    return false;
}

void DesktopBackend::present(Game& game) {
    // What the device layers left for the window: text to copy (the notice
    // saying so is drawn with the UI).
    auto& req = *game.services().desktop;
    if (req.clipboard) {
#ifdef __EMSCRIPTEN__
        // The page's clipboard (SDL has none here).
        EM_ASM(
            {
                if (navigator.clipboard)
                    navigator.clipboard.writeText(UTF8ToString($0)).catch(function(e) { console.warn("clipboard: " + e); });
            },
            req.clipboard->c_str());
#else
        if (SDL_SetClipboardText(req.clipboard->c_str()) != 0)
            Log::warn(std::string("window: copying to the clipboard failed: ") + SDL_GetError());
#endif
        req.clipboard.reset();
    }
    scene_->advanceTrails(game);
    float dt = static_cast<float>(game.realtime() - lastRealtime_);
    lastRealtime_ = game.realtime();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    bool drawn = !holdFrames && drawIfChanged(game, w, h, dt);

    mixer_->setMasterVolume(game.listenerVolume);
    std::set<AudioMixer::Key> live;
    bool ownClick = false;
    game.forEachObject([&](GameObject& o) {
        auto sources = o.audioSources();
        for (size_t i = 0; i < sources.size(); ++i) {
            live.insert({o.id(), static_cast<int>(i)});
            ownClick = ownClick || sources[i]->clip.find("click") != std::string::npos;
        }
    });
    mixer_->keepOnly(live);
    if (!ownClick && pressedAControl(game)) mixer_->play({0, -1}, "click", 0.5f, false);
    if (++frames_ % 120 == 0) textures_.collect();
    // A frame that would show what the window already shows is neither drawn nor swapped.
    if (drawn) SDL_GL_SwapWindow(window_);
    // With the first frame up, the other scenes' pictures are drawn ahead.
    if (framesDrawn_ == 1 && drawn) Pictures::drawAheadForOtherScenes();
    // Quiet frames (not the first, not just after a switch) build one each
    // of the shader variants other scenes will draw with, so that their
    // first frames do not. It is after the swap: the frame shown never waits.
    if (&game.scene() != warmScene_) warmScene_ = &game.scene(), quietFrames_ = 0;
    if (framesDrawn_ >= 1 && ++quietFrames_ > 2 && !warmedUp_ && !scene_->warmUp(target)) {
        warmedUp_ = true;
#ifndef __EMSCRIPTEN__
        malloc_trim(0);  // the compiler's scratch memory goes back
#endif
    }
}

void DesktopBackend::drawInOrder(Game& game, GLuint framebuffer, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    draw(game, width, height, 1.0f / 60.0f);
}

std::string DesktopBackend::saveFrame(Game& game, const std::string& path, int superSize) {
    int k = std::clamp(superSize, 1, 8);
    GLint maxTex = 0, maxRb = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRb);
    int limit = std::max(1, std::min(maxTex, maxRb));
    // A multiple the driver cannot hold is lowered to the largest it can.
    while (k > 1 && std::max(game.screen().width, game.screen().height) * k > limit) --k;
    int w = game.screen().width * k, h = game.screen().height * k;
    gl::Target frame;
    if (!frame.create(w, h)) return "screenshot: cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " offscreen frame";
    drawInOrder(game, frame.fbo, w, h);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4), flipped(px.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    frame.destroy();
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::copy_n(&px[static_cast<size_t>(h - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    int ok;
    if (ext == ".jpg" || ext == ".jpeg") {
        std::vector<uint8_t> rgb;
        rgb.reserve(static_cast<size_t>(w) * h * 3);
        for (size_t i = 0; i < flipped.size(); i += 4) rgb.insert(rgb.end(), {flipped[i], flipped[i + 1], flipped[i + 2]});
        ok = stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 92);
    } else {
        ok = stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(row));
    }
    return ok ? "" : "screenshot: cannot write " + path;
}

void DesktopBackend::captureScreenshot(Game& game, const std::string& path, int superSize) {
    std::string err = saveFrame(game, path, superSize);
    if (!err.empty()) Log::error(err);
}

void DesktopBackend::openURL(const std::string& url) {
    if (scripted) return;  // scripted runs record the link and leave the desktop alone
    if (SDL_OpenURL(url.c_str()) != 0) Log::warn(std::string("open link failed: ") + SDL_GetError());
}

void DesktopBackend::audioPlay(AudioSource& s) {
    if (s.clip.empty()) return;
    mixer_->play({s.gameObject().id(), s.index()}, s.clip, s.volume, s.loop);
}

void DesktopBackend::audioStop(AudioSource& s) { mixer_->stop({s.gameObject().id(), s.index()}); }

namespace {
// The part of the display a window may use, less its frame.
bool usableArea(SDL_Window* w, SDL_Rect& out) {
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &out) != 0 || out.w <= 0 || out.h <= 0) return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0) {
        out.x += left, out.y += top;
        out.w = std::max(1, out.w - left - right), out.h = std::max(1, out.h - top - bottom);
    }
    return true;
}

// Keeps the window inside the area, as far as it fits.
void keepOn(SDL_Window* w, const SDL_Rect& area) {
    int x = 0, y = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &ww, &wh);
    int nx = std::max(area.x, std::min(x, area.x + area.w - ww));
    int ny = std::max(area.y, std::min(y, area.y + area.h - wh));
    if (nx != x || ny != y) SDL_SetWindowPosition(w, nx, ny);
}
}  // namespace

void DesktopBackend::shapeWindow(Game& game, int w, int h, bool fit) {
    SDL_Rect area;
    bool haveArea = usableArea(window_, area);
    if (fit && haveArea && (w > area.w || h > area.h)) {
        // Turned, it would not fit: smaller, same shape.
        float k = std::min(static_cast<float>(area.w) / static_cast<float>(w), static_cast<float>(area.h) / static_cast<float>(h));
        w = std::max(1, static_cast<int>(static_cast<float>(w) * k));
        h = std::max(1, static_cast<int>(static_cast<float>(h) * k));
    }
    SDL_SetWindowSize(window_, w, h);
    if (haveArea) keepOn(window_, area);
    syncScreen(game);
    Log::info("window: " + std::to_string(game.screen().width) + "x" + std::to_string(game.screen().height) + " for the new orientation");
}

void DesktopBackend::orientationChanged(Game& game) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    auto& s = game.screen();
    if (s.width == dw && s.height == dh) return;
    bool landscape = s.width > s.height;
    if (!turned_) {
        // The shape the player gave the window, to come back to.
        playerSize_ = {ww, wh};
        SDL_GetWindowPosition(window_, &playerPos_.first, &playerPos_.second);
    }
    if (landscape == (playerSize_.first > playerSize_.second)) {
        restorePlayerShape(game);
        return;
    }
    turned_ = true;
    shapeWindow(game, playerSize_.second, playerSize_.first, true);
}

void DesktopBackend::restorePlayerShape(Game& game) {
    turned_ = false;
    SDL_SetWindowPosition(window_, playerPos_.first, playerPos_.second);
    shapeWindow(game, playerSize_.first, playerSize_.second, false);
}

void DesktopBackend::orientationFree(Game& game) {
    if (!turned_) return;
    restorePlayerShape(game);
    auto& s = game.screen();
    bool landscape = s.width > s.height;
    Orientation now = game.orientation();
    bool wasLandscape = now == Orientation::LandscapeLeft || now == Orientation::LandscapeRight;
    if (landscape != wasLandscape) game.noteOrientation(landscape ? Orientation::LandscapeLeft : Orientation::Portrait);
}

}  // namespace hv
