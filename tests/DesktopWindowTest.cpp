// The window backend in this process, on SDL's offscreen driver (EGL, no X
// server): input mapping, orientation, captures, the GUI pass drawn, closing.
#ifdef HV_HAVE_DESKTOP
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "DesktopHomeScreen.h"
#include "DesktopTestSupport.h"
#include "backend/desktop/DesktopSession.h"
#include "backend/desktop/Gl.h"
#include "backend/desktop/RichText.h"
#include "backend/desktop/SceneRenderer.h"
#include "backend/desktop/UiPainter.h"
#include "engine/GuiPass.h"
#include "engine/http/ImageCodec.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/ImageDecode.h"
#include "platform/Renderer.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace hv {
namespace {

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override { cl = desktoptest::offscreenWindowOptions(); }
    void TearDown() override {
        if (session) session->backend().target = 0;
        own.destroy();
    }
    // Frames go into a framebuffer of the test's own (the window's stand-in),
    // to be read back.
    bool drawIntoOwnFrame() {
        Game& g = session->game();
        if (!own.create(g.screen().width, g.screen().height)) return false;
        session->backend().target = own.fbo;
        return true;
    }
    DesktopSession& open() {
        session = std::make_unique<DesktopSession>(cl, SessionOptions{.vsync = false, .scripted = false});
        session->frame(1.0 / 60.0);
        return *session;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame(1.0 / 60.0);
    }
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.windowID = SDL_GetWindowID(session->window());
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y, e.button.windowID = SDL_GetWindowID(session->window());
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        push(e);
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.windowID = SDL_GetWindowID(session->window());
        push(e);
    }
    // Channels of the frame shown in `shown` (the window's stand-in, or the
    // window: offscreen, its one buffer keeps the frame after the swap) that
    // differ by more than `tolerance` from the same moment drawn in order
    // into the same framebuffer (into the window, llvmpipe's rows run the
    // other way: shapes that meet at one depth can meet the other way round).
    int offFromDrawingInOrder(GLuint shown, int tolerance) {
        Game& g = session->game();
        int w = g.screen().width, h = g.screen().height;
        auto read = [&] {
            std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
            glBindFramebuffer(GL_FRAMEBUFFER, shown);
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            return px;
        };
        std::vector<unsigned char> layered = read();
        session->backend().drawInOrder(g, shown, w, h);
        std::vector<unsigned char> direct = read();
        int off = 0;
        for (size_t i = 0; i < layered.size(); ++i) off += i % 4 != 3 && std::abs(layered[i] - direct[i]) > tolerance;
        return off;
    }
    // A quad two units before the main camera, facing it, added to the scene.
    MeshRenderer& boardFacingTheCamera(float scale, const char* name = "Board") {
        Transform& cam = Camera::main()->gameObject().transform();
        auto board = std::make_unique<GameObject>(name);
        MeshRenderer& r = board->addRenderer();
        r.shape = Shape::Quad;
        board->transform().setPosition(cam.position() + cam.forward() * 2.0f);
        board->transform().setRotation(cam.rotation());
        board->transform().setLocalScale(Vec3(scale));
        session->game().addRoot(std::move(board));
        return r;
    }
    // The mean colour of a square at the middle of a saved frame.
    Color frameCentre() {
        Game& g = session->game();
        std::string file = g.options().dataDir + "/centre.png";
        desktoptest::Image img;
        EXPECT_EQ(session->backend().saveFrame(g, file, 1), "");
        EXPECT_TRUE(img.load(file));
        return img.mean({260, 470, 20, 20});
    }
    CommandLine cl;
    std::unique_ptr<DesktopSession> session;
    gl::Target own;
};

TEST_F(DesktopWindow, OpensPortraitWithTheScreenEqualToTheDrawable) {
    DesktopSession& s = open();
    int w, h;
    SDL_GL_GetDrawableSize(s.window(), &w, &h);
    EXPECT_EQ(w, DesktopSession::kDefaultWidth);
    EXPECT_EQ(h, DesktopSession::kDefaultHeight);
    EXPECT_EQ(s.game().screen().width, w);
    EXPECT_EQ(s.game().screen().height, h);
    EXPECT_EQ(s.game().activeSceneName(), "main");
}

TEST_F(DesktopWindow, TurningTheScreenTurnsTheWindow) {
    DesktopSession& s = open();
    s.game().setOrientation(Orientation::LandscapeLeft);
    frames(2);
    int w, h;
    SDL_GL_GetDrawableSize(s.window(), &w, &h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    EXPECT_EQ(s.game().screen().width, 960);
    EXPECT_EQ(s.game().screen().height, 540);
    s.game().setOrientation(Orientation::Portrait);
    frames(2);
    EXPECT_EQ(s.game().screen().width, 540);
    EXPECT_EQ(s.game().screen().height, 960);
}

TEST_F(DesktopWindow, MouseIsOneFingerWithYFromTheBottom) {
    DesktopSession& s = open();
    auto& in = s.game().input();
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touchAt(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touchAt(0).position, Vec2(100, 960 - 200));
    EXPECT_TRUE(in.mouseDown(0));
    // Many moves in one frame arrive as one move.
    for (int i = 1; i <= 5; ++i) mouse(SDL_MOUSEMOTION, 100 + 10 * i, 200);
    frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touchAt(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touchAt(0).deltaPosition, Vec2(50, 0));
    EXPECT_EQ(in.mousePosition(), Vec2(150, 760));
    mouse(SDL_MOUSEBUTTONUP, 150, 200);
    frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touchAt(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.mouseUp(0));
    frames(1);
    EXPECT_EQ(in.touchCount(), 0);
    // Moving without a button held is no touch.
    mouse(SDL_MOUSEMOTION, 20, 30);
    frames(1);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.mousePosition(), Vec2(20, 930));
}

TEST_F(DesktopWindow, ClickingAControlPressesItWithAClick) {
    DesktopSession& s = open();
    Rect r = s.game().findAnyByPath("Canvas/HomePanel/PrivacyButton")->ui()->screenRect();
    Vec2 c = r.center();
    int x = static_cast<int>(c.x), y = 960 - static_cast<int>(c.y);
    // A press on empty sky does nothing and makes no sound.
    long sounds = s.backend().mixer().started();
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, 5, 5);
    frames(2);
    EXPECT_EQ(s.backend().mixer().started(), sounds);
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    frames(2);
    EXPECT_TRUE(s.game().findAnyByPath("Canvas/PrivacyPanel")->activeSelf());
    EXPECT_FALSE(s.game().findAnyByPath("Canvas/HomePanel")->activeSelf());
    EXPECT_EQ(s.backend().mixer().started(), sounds + 1) << "the press clicks";
}

TEST_F(DesktopWindow, EscapeIsTheBackKeyAndTheQuitPromptIsDrawn) {
    DesktopSession& s = open();
    std::string before = s.game().options().dataDir + "/before.png", during = s.game().options().dataDir + "/during.png";
    ASSERT_EQ(s.backend().saveFrame(s.game(), before, 1), "");
    key(SDLK_ESCAPE, true);
    frames(1);
    key(SDLK_ESCAPE, false);
    frames(1);
    auto& items = s.game().gui().lastItems;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(Gui::stripTags(items[0].text), "Are you sure you want to quit?");
    ASSERT_EQ(s.backend().saveFrame(s.game(), during, 1), "");
    desktoptest::Image a, b;
    ASSERT_TRUE(a.load(before));
    ASSERT_TRUE(b.load(during));
    auto L = desktoptest::homeLayout(540, 960);
    EXPECT_TRUE(desktoptest::showsHome(a, L));
    EXPECT_FALSE(desktoptest::showsPrompt(a, L));
    EXPECT_TRUE(desktoptest::showsPrompt(b, L));
    // The home screen behind the prompt is dimmed.
    Color track = a.mean(desktoptest::inset(L.track, 0.1f)), dimmed = b.mean(desktoptest::inset(L.track, 0.1f));
    EXPECT_LT(desktoptest::luminance(dimmed), desktoptest::luminance(track) * 0.6f);
}

// A workshop panel made modal in its template: the game behind it is dimmed
// while it shows, and only then.
TEST_F(DesktopWindow, TheScreenBehindAModalPanelIsDimmed) {
    DesktopSession& s = open();
    Game& g = s.game();
    g.requestLoad("craneScene");
    frames(3);
    std::string file = g.options().dataDir + "/shot.png";
    // Beside the card: the drop control at the bottom right.
    Rect drop = g.findAnyByPath("Canvas/DropButton")->ui()->screenRect();
    Rect where = desktoptest::inset({drop.x, static_cast<float>(g.screen().height) - drop.y - drop.height, drop.width, drop.height}, 0.2f);
    auto brightness = [&] {
        EXPECT_EQ(s.backend().saveFrame(g, file, 1), "");
        desktoptest::Image img;
        EXPECT_TRUE(img.load(file));
        return desktoptest::luminance(img.mean(where));
    };
    float before = brightness();
    GameObject* panel = g.findAnyByPath("Canvas/GameOverPanel");
    panel->setActive(true);
    frames(1);
    float during = brightness();
    panel->setActive(false);
    frames(1);
    EXPECT_LT(during, before * 0.6f);
    EXPECT_NEAR(brightness(), before, 0.02f);
}

// The home screen's snow falls: captures two seconds apart differ where the
// flakes were, and the flakes are still on the screen.
TEST_F(DesktopWindow, HomeScreenCapturesTwoSecondsApartDifferWhereTheSnowIs) {
    DesktopSession& s = open();
    Game& g = s.game();
    frames(2);
    float h = static_cast<float>(g.screen().height);
    auto flakes = [&] {
        std::vector<Rect> out;  // image rects, y down
        g.forEachObject(
            [&](GameObject& o) {
                if (o.ui() && o.path().find("Snowflakes/Snowflake") != std::string::npos) {
                    Rect r = o.ui()->screenRect();
                    out.push_back({r.x, h - r.y - r.height, r.width, r.height});
                }
            },
            false);
        return out;
    };
    auto capture = [&](const char* name) {
        desktoptest::Image img;
        std::string file = g.options().dataDir + "/" + name;
        EXPECT_EQ(s.backend().saveFrame(g, file, 1), "");
        EXPECT_TRUE(img.load(file));
        return img;
    };
    std::vector<Rect> where = flakes();
    ASSERT_GE(where.size(), 5u);
    desktoptest::Image a = capture("snow0.png");
    frames(120);
    desktoptest::Image b = capture("snow2.png");
    int changed = 0;
    for (const Rect& r : where) {
        Color x = a.mean(r), y = b.mean(r);
        changed += std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > 0.05f;
    }
    EXPECT_GE(changed, static_cast<int>(where.size()) * 3 / 4) << "of " << where.size() << " flakes";
    int onScreen = 0;
    for (const Rect& r : flakes()) onScreen += r.y + r.height > 0 && r.y < h;
    EXPECT_GT(onScreen, 0);
}

TEST_F(DesktopWindow, CapturesAtAMultipleOfTheScreen) {
    DesktopSession& s = open();
    struct Case {
        const char* file;
        int superSize, width, height;
    };
    const Case cases[] = {{"x1.png", 1, 540, 960}, {"x2.jpg", 2, 1080, 1920}, {"big.jpeg", 3, 1620, 2880}, {"clamped.png", 0, 540, 960}};
    for (const auto& c : cases) {
        std::string path = s.game().options().dataDir + "/shots/" + c.file;
        s.backend().captureScreenshot(s.game(), path, c.superSize);
        desktoptest::Image img;
        ASSERT_TRUE(img.load(path)) << c.file;
        EXPECT_EQ(img.width, c.width) << c.file;
        EXPECT_EQ(img.height, c.height) << c.file;
        auto L = desktoptest::homeLayout(540, 960);
        float k = static_cast<float>(c.width) / 540.0f;
        Rect track = desktoptest::inset(L.track, 0.1f);
        Color red = img.mean({track.x * k, track.y * k, track.width * k, track.height * k});
        EXPECT_GT(red.r, red.g + 0.25f) << c.file;
    }
}

TEST_F(DesktopWindow, PicturesAreDrawnAgainWhenTheirVersionChanges) {
    DesktopSession& s = open();
    Game& g = s.game();
    MeshRenderer& r = boardFacingTheCamera(3);
    r.material().unlit = true;
    PictureRef pic = Pictures::create(4, 4, "board");
    auto paint = [&](uint8_t red, uint8_t blue) {
        for (size_t i = 0; i < pic->rgba.size(); i += 4)
            pic->rgba[i] = red, pic->rgba[i + 1] = 0, pic->rgba[i + 2] = blue, pic->rgba[i + 3] = 255;
    };
    paint(255, 0);
    r.material().picture = pic;
    EXPECT_GT(frameCentre().r, 0.9f);
    paint(0, 255);
    EXPECT_GT(frameCentre().r, 0.9f) << "unchanged version: the uploaded texture stays";
    ++pic->version;
    Color now = frameCentre();
    EXPECT_LT(now.r, 0.1f);
    EXPECT_GT(now.b, 0.9f);
    // A renderer switched off draws nothing.
    g.findAnyByPath("Board")->renderer()->enabled = false;
    EXPECT_GT(frameCentre().g, 0.3f) << "the scene behind shows again";
}

// The driver keeps its own copy of every texture: a picture that can draw
// its pixels again drops the second one, and gets them back when read.
TEST_F(DesktopWindow, UploadedPicturesThatCanBeDrawnAgainDropTheirPixels) {
    open();
    PictureRef sky = Pictures::get("ui-sky");  // drawn in code, on the home screen
    ASSERT_TRUE(sky);
    EXPECT_TRUE(sky->rgba.empty());
    EXPECT_EQ(sky->pixels().size(), static_cast<size_t>(sky->width) * sky->height * 4);

    MeshRenderer& r = boardFacingTheCamera(3);
    r.material().unlit = true;
    auto solid = [](uint8_t red, uint8_t blue) {
        std::vector<uint8_t> px(8 * 8 * 4, 255);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = red, px[i + 1] = 0, px[i + 2] = blue;
        return px;
    };
    PictureRef pic = Pictures::create(4, 4, "decoded");
    ASSERT_TRUE(loadImage(*pic, encodePng(8, 8, solid(255, 0))));
    r.material().picture = pic;
    EXPECT_GT(frameCentre().r, 0.9f);
    EXPECT_TRUE(pic->rgba.empty());
    // A new image over it is what shows and reads, not the dropped one.
    ASSERT_TRUE(loadImage(*pic, encodePng(8, 8, solid(0, 255))));
    Color now = frameCentre();
    EXPECT_LT(now.r, 0.1f);
    EXPECT_GT(now.b, 0.9f);
    EXPECT_EQ(pic->pixels(), solid(0, 255));
}

TEST_F(DesktopWindow, ProgramsComeFromTheirCachedBinaryOrAreLinkedAgain) {
    open();
    const char* vs = "layout(location = 0) in vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
    // This process's own program, so parallel runs keep to their own files.
    std::string fs = "out vec4 o;\nvoid main() { o = vec4(0.25, 0.5, " + std::to_string(getpid() % 1000) + ".0, 1.0); }\n";
    std::string file = gl::programCacheFile(vs, fs.c_str());
    if (file.empty()) GTEST_SKIP() << "this driver keeps no program binaries";
    std::filesystem::remove(file);
    auto linked = [](GLuint p) {
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        glDeleteProgram(p);
        return ok == GL_TRUE;
    };
    EXPECT_TRUE(linked(gl::program(vs, fs.c_str())));
    ASSERT_TRUE(std::filesystem::exists(file));
    auto stored = std::filesystem::last_write_time(file);
    EXPECT_TRUE(linked(gl::program(vs, fs.c_str())));
    EXPECT_EQ(std::filesystem::last_write_time(file), stored) << "loaded from the binary, not linked and kept again";
    for (std::string bad : {std::string("HVP1\x01\x02\x03\x04 not a program"), std::string("junk")}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
        EXPECT_TRUE(linked(gl::program(vs, fs.c_str()))) << "a binary the driver refuses is linked again";
        EXPECT_NE(std::filesystem::file_size(file), bad.size()) << "and kept anew";
    }
    std::filesystem::remove(file);
}

// Quiet frames build ahead the shader variants no earlier run built; one
// whose program was kept is left to its first draw (the driver's disk cache
// has its code), so it holds no memory until a scene draws with it.
TEST_F(DesktopWindow, VariantsAnEarlierRunBuiltAreNotBuiltAhead) {
    std::string cache = cl.game.dataDir + "/cache";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    DesktopSession& s = open();
    SceneRenderer& r = s.backend().sceneRenderer();
    auto [probeVs, probeFs] = SceneRenderer::variantSources(true, false, false, false);
    if (gl::programCacheFile(probeVs.c_str(), probeFs.c_str()).rfind(cache, 0) != 0)
        GTEST_SKIP() << "the program cache was chosen before this test, or is off";
    frames(1);  // not yet a quiet frame
    auto built = r.variantsBuilt();
    std::set<std::string> before(built.begin(), built.end());
    ASSERT_FALSE(before.empty()) << "the home screen draws with some";
    // An earlier run's programs: every other variant the home screen does not use.
    std::set<std::string> kept, expected = before;
    int n = 0;
    for (bool lit : {false, true})
        for (bool fog : {false, true})
            for (bool tex : {false, true})
                for (bool blend : {false, true}) {
                    std::string key = std::string(lit ? "L" : "U") + (fog ? "F" : "-") + (tex ? "T" : "-") + (blend ? "B" : "-");
                    if (before.count(key)) continue;
                    if (n++ % 2) {
                        expected.insert(key);
                        continue;
                    }
                    auto [vs, fs] = SceneRenderer::variantSources(lit, fog, tex, blend);
                    glDeleteProgram(gl::program(vs.c_str(), fs.c_str()));
                    kept.insert(key);
                }
    ASSERT_FALSE(kept.empty());
    frames(40);
    built = r.variantsBuilt();
    EXPECT_EQ(std::set<std::string>(built.begin(), built.end()), expected);
    EXPECT_EQ(expected.size(), 16 - kept.size());
}

TEST_F(DesktopWindow, CamerasDrawInDepthOrderWhenEnabled) {
    DesktopSession& s = open();
    Game& g = s.game();
    GameObject* mainCam = g.findAnyByPath("Main Camera");
    auto extra = std::make_unique<GameObject>("Overlay Camera");
    Camera& overlay = extra->addCamera();
    overlay.orthographic = true;
    overlay.background = {0, 1, 0, 1};
    extra->transform().setPosition({0, 500, 0});  // looks at nothing
    g.addRoot(std::move(extra));
    std::string file = g.options().dataDir + "/cams.png";
    Rect corner{0, 0, 30, 15};  // sky, clear of the UI
    desktoptest::Image img;
    auto cornerColour = [&] {
        EXPECT_EQ(s.backend().saveFrame(g, file, 1), "");
        EXPECT_TRUE(img.load(file));
        return img.mean(corner);
    };
    // The main camera (depth 0) clears first; the overlay (depth 1) only adds.
    overlay.depth = 1;
    Color c = cornerColour();
    EXPECT_LT(c.g, 0.3f);
    // With the main camera off, the overlay is first and clears to its colour.
    mainCam->camera()->enabled = false;
    c = cornerColour();
    EXPECT_GT(c.g, 0.9f);
    EXPECT_LT(c.r, 0.1f);
    // An inactive object's camera does not draw either.
    g.findAnyByPath("Overlay Camera")->setActive(false);
    c = cornerColour();
    EXPECT_LT(c.g, 0.1f);
}

TEST_F(DesktopWindow, TrailsFollowWhereTheirObjectWent) {
    DesktopSession& s = open();
    Game& g = s.game();
    Transform& cam = Camera::main()->gameObject().transform();
    auto mover = std::make_unique<GameObject>("Comet");
    TrailRenderer& tr = mover->addTrail();
    tr.time = 2;
    tr.width = 0.3f;
    tr.color = {1, 0, 0, 1};
    GameObject* comet = mover.get();
    g.addRoot(std::move(mover));
    Vec3 centre = cam.position() + cam.forward() * 4.0f;
    std::string file = g.options().dataDir + "/trail.png";
    auto redPixels = [&] {
        EXPECT_EQ(s.backend().saveFrame(g, file, 1), "");
        desktoptest::Image img;
        EXPECT_TRUE(img.load(file));
        int n = 0;
        for (size_t i = 0; i + 2 < img.rgb.size(); i += 3) n += img.rgb[i] > 200 && img.rgb[i + 1] < 60 && img.rgb[i + 2] < 60;
        return n;
    };
    // The trail's own pixels: the same frame drawn with and without it, so
    // whatever else on the screen is red (or turns red meanwhile) cancels out.
    auto trailPixels = [&] {
        int with = redPixels();
        tr.enabled = false;
        int without = redPixels();
        tr.enabled = true;
        return with - without;
    };
    for (int i = 0; i <= 20; ++i) {
        comet->transform().setPosition(centre + cam.right() * (-1.0f + 0.1f * static_cast<float>(i)));
        frames(1);
    }
    EXPECT_GT(trailPixels(), 1500);
    // Standing still for longer than the trail's time, it shrinks away.
    frames(150);
    EXPECT_LT(trailPixels(), 50);
}

TEST_F(DesktopWindow, LightsAndFogShadeWhatIsLit) {
    DesktopSession& s = open();
    Game& g = s.game();
    Transform& cam = Camera::main()->gameObject().transform();
    auto block = std::make_unique<GameObject>("Block");
    block->addRenderer().shape = Shape::Box;
    block->transform().setPosition(cam.position() + cam.forward() * 3.0f);
    block->transform().setRotation(cam.rotation());
    g.addRoot(std::move(block));
    g.scene().fog = false;
    std::string file = g.options().dataDir + "/lit.png";
    auto centre = [&] {
        EXPECT_EQ(s.backend().saveFrame(g, file, 1), "");
        desktoptest::Image img;
        EXPECT_TRUE(img.load(file));
        return img.mean({265, 475, 10, 10});
    };
    // The moon shines on the block's face from the front.
    Light& moon = *g.findAnyByPath("Moonlight")->light();
    g.findAnyByPath("Moonlight")->transform().setRotation(cam.rotation());
    moon.intensity = 0;
    float dark = desktoptest::luminance(centre());
    moon.intensity = 1;
    float lit = desktoptest::luminance(centre());
    EXPECT_GT(lit, dark + 0.3f);
    moon.enabled = false;
    EXPECT_NEAR(desktoptest::luminance(centre()), dark, 0.02f);
    // Thick red fog hides it.
    g.scene().fog = true;
    g.scene().fogColor = {1, 0, 0, 1};
    g.scene().fogDensity = 2;
    Color c = centre();
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.g, 0.1f);
}

TEST_F(DesktopWindow, APointLightLightsAShapeWhoseEdgeItReaches) {
    DesktopSession& s = open();
    Game& g = s.game();
    Transform& cam = Camera::main()->gameObject().transform();
    g.scene().fog = false;
    g.findAnyByPath("Moonlight")->light()->enabled = false;
    // A wide wall whose centre is far off to the side; the light is near the
    // part of it in the middle of the screen, out of reach of its centre.
    auto wall = std::make_unique<GameObject>("Wall");
    wall->addRenderer().shape = Shape::Box;
    Vec3 middle = cam.position() + cam.forward() * 3.0f;
    wall->transform().setPosition(middle + cam.right() * 5.0f);
    wall->transform().setRotation(cam.rotation());
    wall->transform().setLocalScale({20, 20, 0.1f});
    g.addRoot(std::move(wall));
    auto bulb = std::make_unique<GameObject>("Bulb");
    Light& light = bulb->addLight();
    light.type = LightType::Point;
    light.range = 2;
    light.intensity = 2;
    bulb->transform().setPosition(middle - cam.forward() * 0.5f);
    g.addRoot(std::move(bulb));
    std::string file = g.options().dataDir + "/reach.png";
    auto centre = [&] {
        EXPECT_EQ(s.backend().saveFrame(g, file, 1), "");
        desktoptest::Image img;
        EXPECT_TRUE(img.load(file));
        return desktoptest::luminance(img.mean({265, 475, 10, 10}));
    };
    float lit = centre();
    light.enabled = false;
    EXPECT_GT(lit, centre() + 0.3f);
}

TEST_F(DesktopWindow, ACameraHiddenBehindALaterOpaqueBackdropIsNotDrawn) {
    DesktopSession& s = open();
    Game& g = s.game();
    auto extra = std::make_unique<GameObject>("Map Camera");
    Camera& top = extra->addCamera();
    top.depth = 1;
    top.background = {0, 1, 0, 1};
    extra->transform().setPosition({0, 500, 0});
    g.addRoot(std::move(extra));
    auto back = std::make_unique<GameObject>("Backdrop");
    MeshRenderer& r = back->addRenderer();
    r.shape = Shape::Quad;
    r.material().unlit = true;
    r.material().color = {0, 0, 1, 1};
    back->transform().setPosition({0, 500, 5});
    GameObject* backdrop = back.get();
    g.addRoot(std::move(back));
    std::string file = g.options().dataDir + "/backdrop.png";
    desktoptest::Image img;
    struct Case {
        Vec3 scale;
        float alpha;
        int cameras;
        const char* what;
    };
    for (const Case& c :
         {Case{Vec3(40), 1, 1, "fills the screen"}, Case{Vec3(40), 0.5f, 2, "see-through"}, Case{Vec3(1), 1, 2, "too small"}}) {
        backdrop->transform().setLocalScale(c.scale);
        r.material().color.a = c.alpha;
        ASSERT_EQ(s.backend().saveFrame(g, file, 1), "");
        EXPECT_EQ(s.backend().camerasDrawn(), c.cameras) << c.what;
        ASSERT_TRUE(img.load(file));
        if (c.alpha == 1 && c.cameras == 1) {
            EXPECT_GT(img.mean({0, 0, 30, 15}).b, 0.9f) << "the backdrop is what shows";
        }
    }
}

TEST_F(DesktopWindow, AFrameLikeTheOneShownIsNeitherDrawnNorSwapped) {
    DesktopSession& s = open();
    Game& g = s.game();
    Time::setTimeScale(0);  // the home screen's snow stops falling
    frames(2);
    long shown = s.backend().framesDrawn();
    frames(5);
    EXPECT_EQ(s.backend().framesDrawn(), shown) << "the home screen stands still";
    // A change to the 3D scene, to the UI, or the window's own news draws again, once.
    MeshRenderer& board = boardFacingTheCamera(1);
    frames(3);
    EXPECT_EQ(s.backend().framesDrawn(), shown + 1);
    board.material().color = {0, 0, 1, 1};
    frames(3);
    EXPECT_EQ(s.backend().framesDrawn(), shown + 2);
    UIElement* label = nullptr;
    g.forEachObject([&](GameObject& o) {
        if (!label && o.ui() && o.ui()->kind == UIKind::Text && !o.ui()->text.empty() && o.activeInHierarchy()) label = o.ui();
    });
    ASSERT_NE(label, nullptr);
    label->text += "!";
    frames(3);
    EXPECT_EQ(s.backend().framesDrawn(), shown + 3);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(s.window());
    push(e);
    frames(3);
    EXPECT_EQ(s.backend().framesDrawn(), shown + 4);
}

// The home screen's snow falls over a still scene and past the buttons: the
// frames made from the still layers match drawing everything in order.
// Into the window the layers keep the window's order of rows, into a frame
// of our own GL's: both are compared.
TEST_F(DesktopWindow, FramesFromTheStillLayersMatchDrawingInOrder) {
    DesktopSession& s = open();
    ASSERT_TRUE(drawIntoOwnFrame());
    for (GLuint shown : {own.fbo, 0u}) {
        s.backend().target = shown;
        int layered = 0;
        for (int check = 0; check < 8; ++check) {
            frames(23);
            layered += s.backend().drewFromLayers();
            EXPECT_EQ(offFromDrawingInOrder(shown, 1), 0) << "into " << shown << " after " << (check + 1) * 23 << " frames";
        }
        EXPECT_GE(layered, 6) << shown;
    }
}

// Over moving scenes the UI that stays put comes from its own layer, and the
// shapes that stand still from the backdrop: the frames match drawing
// everything in order, while a score or a bar changes and figures move.
TEST_F(DesktopWindow, LayersOfAMovingSceneMatchDrawingInOrder) {
    DesktopSession& s = open();
    Game& g = s.game();
    ASSERT_TRUE(drawIntoOwnFrame());
    for (const char* scene : {"SoccerGamePlay", "runningReindeerScene", "danceScene"})
        for (GLuint shown : {own.fbo, 0u}) {
            s.backend().target = shown;
            g.requestLoad(scene);
            frames(21);  // the backdrop waits for a third of a second of movement
            int overlaid = 0, backdrop = 0;
            for (int check = 0; check < 4; ++check) {
                frames(9);
                overlaid += s.backend().drewUiFromOverlay();
                backdrop += s.backend().drewFromBackdrop();
                // Premultiplying in the layer rounds differently by a level or two.
                EXPECT_EQ(offFromDrawingInOrder(shown, 2), 0) << scene << " into " << shown << " after " << (check + 1) * 9 << " frames";
            }
            EXPECT_GE(overlaid, 3) << scene;
            EXPECT_GE(backdrop, 3) << scene;
        }
}

// A shape that stood still in the backdrop and starts to move is drawn where
// it is now, in every frame while it moves and once it stops again; one
// that only changes colour too.
TEST_F(DesktopWindow, AShapeLeavingTheBackdropIsDrawnWhereItIsNow) {
    DesktopSession& s = open();
    Game& g = s.game();
    ASSERT_TRUE(drawIntoOwnFrame());
    g.requestLoad("SoccerGamePlay");
    frames(3);
    MeshRenderer& board = boardFacingTheCamera(0.3f);
    board.material().color = {1, 0, 0, 1};
    Transform& t = g.findAnyByPath("Board")->transform();
    frames(30);
    ASSERT_TRUE(s.backend().drewFromBackdrop());
    long before = s.backend().sceneRenderer().backdropsDrawn();
    int backdrop = 0;
    for (int f = 0; f < 20; ++f) {
        if (f < 6) t.setPosition(t.position() + Camera::main()->gameObject().transform().right() * 0.05f);
        if (f == 12) board.material().color = {0, 0, 1, 1};
        frames(1);
        backdrop += s.backend().drewFromBackdrop();
        EXPECT_EQ(offFromDrawingInOrder(own.fbo, 2), 0) << "frame " << f;
    }
    EXPECT_GE(backdrop, 8);
    EXPECT_GE(s.backend().sceneRenderer().backdropsDrawn(), before + 2);  // without the board, and with it where it stopped
}

// A shape that keeps moving over the backdrop of a still scene (the home
// screen's) leaves nothing where it was: in small steps and large, off the
// screen's edge and back, behind the eye and back.
TEST_F(DesktopWindow, AShapeMovingOverTheBackdropLeavesNoTrace) {
    DesktopSession& s = open();
    Game& g = s.game();
    ASSERT_TRUE(drawIntoOwnFrame());
    MeshRenderer& board = boardFacingTheCamera(0.2f);
    board.material().color = {1, 0, 0, 1};
    Transform& t = g.findAnyByPath("Board")->transform();
    const Transform& cam = Camera::main()->gameObject().transform();
    for (int f = 0; f < 30; ++f) {
        t.setPosition(t.position() + cam.up() * (f % 2 ? 0.01f : -0.01f));
        frames(1);
    }
    ASSERT_TRUE(s.backend().drewFromBackdrop());
    struct Step {
        float right, ahead;
    };
    const Step steps[] = {{0.02f, 0}, {0.02f, 0}, {0.15f, 0}, {0.15f, 0}, {0.4f, 0},  {0.4f, 0},  {-1.4f, 0},
                          {0.02f, 0}, {0, -2.5f}, {0, 2.5f},  {0.3f, 0},  {0, -1.9f}, {0, 1.9f}, {0.02f, 0}};
    int backdrop = 0, i = 0;
    for (Step st : steps) {
        t.setPosition(t.position() + cam.right() * st.right + cam.forward() * st.ahead);
        frames(1);
        backdrop += s.backend().drewFromBackdrop();
        EXPECT_EQ(offFromDrawingInOrder(own.fbo, 2), 0) << "step " << i;
        ++i;
    }
    EXPECT_GE(backdrop, static_cast<int>(std::size(steps)) - 1);
}

// Into a framebuffer whose depth is kept in another format than the
// backdrop's, the backdrop cannot be copied: the moving scene is drawn in
// order instead, and every frame is whole.
TEST_F(DesktopWindow, AFrameTheBackdropCannotBeCopiedIntoIsDrawnInOrder) {
    DesktopSession& s = open();
    Game& g = s.game();
    int w = g.screen().width, h = g.screen().height;
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    s.backend().target = fbo;
    g.requestLoad("SoccerGamePlay");
    frames(30);
    int backdrop = 0;
    for (int check = 0; check < 3; ++check) {
        frames(5);
        backdrop += s.backend().drewFromBackdrop();
        EXPECT_EQ(offFromDrawingInOrder(fbo, 2), 0) << "after " << (check + 1) * 5 << " frames";
    }
    EXPECT_EQ(backdrop, 0);
    s.backend().target = 0;
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

// A see-through pane that stands behind everything that moves is laid into
// the backdrop; while the moving shape is behind it, the pane is drawn over
// it each frame again. Every frame matches drawing in order.
TEST_F(DesktopWindow, ASeeThroughPaneBehindWhatMovesIsKeptInTheBackdrop) {
    DesktopSession& s = open();
    Game& g = s.game();
    ASSERT_TRUE(drawIntoOwnFrame());
    boardFacingTheCamera(0.8f, "Pane").material().color = {0, 0.4f, 1, 0.5f};
    boardFacingTheCamera(0.2f).material().color = {1, 0, 0, 1};
    Transform& pane = g.findAnyByPath("Pane")->transform();
    Transform& board = g.findAnyByPath("Board")->transform();
    const Transform& cam = Camera::main()->gameObject().transform();
    pane.setPosition(cam.position() + cam.forward() * 3.0f);
    // The board: in front of the pane, then behind it, then in front again.
    struct Step {
        float ahead;
        bool paneKept;
    };
    const Step steps[] = {{2.0f, true}, {2.2f, true}, {4.0f, false}, {4.5f, false}, {2.0f, false}, {2.1f, false}};
    auto placeBoard = [&](float ahead, int f) { board.setPosition(cam.position() + cam.forward() * ahead + cam.up() * (f % 2 ? 0.01f : -0.01f)); };
    for (int f = 0; f < 30; ++f) {
        placeBoard(2.0f, f);
        frames(1);
    }
    ASSERT_TRUE(s.backend().drewFromBackdrop());
    // The home screen's own see-through shapes lie farther still.
    size_t withPane = s.backend().sceneRenderer().seeThroughFromBackdrop();
    ASSERT_GE(withPane, 1u);
    int i = 0, backdrop = 0;
    for (Step st : steps) {
        placeBoard(st.ahead, i);
        frames(1);
        // A new backdrop waits a frame: the one the board goes behind the pane in is drawn in order.
        if (s.backend().drewFromBackdrop()) {
            ++backdrop;
            EXPECT_EQ(s.backend().sceneRenderer().seeThroughFromBackdrop() == withPane, st.paneKept) << "step " << i;
        }
        EXPECT_EQ(offFromDrawingInOrder(own.fbo, 2), 0) << "step " << i;
        ++i;
    }
    EXPECT_GE(backdrop, static_cast<int>(std::size(steps)) - 1);
}

// Leaving out shapes out of view and the back faces of closed shapes changes
// nothing a player sees, mirrored figures and shapes the camera is inside
// included.
TEST_F(DesktopWindow, CullingLeavesEveryScenesPictureAsItWas) {
    DesktopSession& s = open();
    Game& g = s.game();
    Time::setTimeScale(0);  // the same moment for both captures
    std::string a = g.options().dataDir + "/culled.png", b = g.options().dataDir + "/both.png";
    auto add = [&](const char* name, Shape shape, Vec3 pos, Vec3 scale) {
        auto o = std::make_unique<GameObject>(name);
        o->addRenderer().shape = shape;
        o->renderer()->material().color = {0.9f, 0.3f, 0.2f, 1};
        o->transform().setPosition(pos);
        o->transform().setLocalScale(scale);
        g.addRoot(std::move(o));
    };
    for (const char* scene : {"main", "tree", "runningReindeerScene", "santaSackScene", "SoccerGamePlay", "danceScene", "popigloo", "one",
                              "northpole", "countdown", "craneScene", "northpolemenu"}) {
        g.requestLoad(scene);
        frames(3);
        Transform& cam = Camera::main()->gameObject().transform();
        if (std::string(scene) == "main") {  // mirrored shapes
            for (Shape sh : {Shape::Box, Shape::Sphere, Shape::Cylinder, Shape::Cone, Shape::Capsule})
                add("Mirrored", sh, cam.position() + cam.forward() * 4.0f + Vec3(static_cast<float>(sh) * 0.4f - 1.2f, 0, 0),
                    Vec3(-0.3f, 0.3f, 0.3f));
        }
        if (std::string(scene) == "tree") add("Room", Shape::Box, cam.position(), Vec3(3, 3, 3));  // seen from inside
        s.backend().sceneRenderer().setCulling(true);
        ASSERT_EQ(s.backend().saveFrame(g, a, 1), "");
        s.backend().sceneRenderer().setCulling(false);
        ASSERT_EQ(s.backend().saveFrame(g, b, 1), "");
        s.backend().sceneRenderer().setCulling(true);
        desktoptest::Image culled, both;
        ASSERT_TRUE(culled.load(a) && both.load(b));
        size_t off = 0;
        for (size_t i = 0; i < culled.rgb.size(); ++i) off += std::abs(culled.rgb[i] - both.rgb[i]) > 2;
        EXPECT_LE(off, culled.rgb.size() / 2000) << scene;
    }
    Time::setTimeScale(1);
}

TEST_F(DesktopWindow, ASpotlitPickInTheVillageLeavesTheSnowFieldAsItWas) {
    DesktopSession& s = open();
    s.game().requestLoad("northpolemenu");
    frames(200);  // the lamps' glow is over
    Game& g = s.game();
    std::string before = g.options().dataDir + "/village.png", after = g.options().dataDir + "/picked.png";
    ASSERT_EQ(s.backend().saveFrame(g, before, 1), "");
    // A click on the igloos, as a player picks them: their spotlight comes on.
    Vec3 p = Camera::main()->worldToScreenPoint(g.findAnyByPath("Igloos")->transform().position());
    int x = static_cast<int>(p.x), y = g.screen().height - static_cast<int>(p.y);
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    frames(3);
    ASSERT_TRUE(g.findAnyByPath("Igloos/Spot Light")->activeInHierarchy());
    ASSERT_EQ(s.backend().saveFrame(g, after, 1), "");
    desktoptest::Image a, b;
    ASSERT_TRUE(a.load(before));
    ASSERT_TRUE(b.load(after));
    // Snow on either side, away from the igloos and their ring of light.
    for (Rect r : {Rect{20, 600, 60, 60}, Rect{460, 600, 60, 60}, Rect{20, 480, 40, 40}}) {
        Color c0 = a.mean(r), c1 = b.mean(r);
        EXPECT_NEAR(c1.r, c0.r, 0.05f) << r.x << "," << r.y;
        EXPECT_NEAR(c1.g, c0.g, 0.05f) << r.x << "," << r.y;
        EXPECT_NEAR(c1.b, c0.b, 0.05f) << r.x << "," << r.y;
    }
}

TEST_F(DesktopWindow, ClosingTheWindowQuits) {
    DesktopSession& s = open();
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    frames(1);
    EXPECT_TRUE(s.game().quitRequested());
}

TEST(RichText, SizeTagsAreClampedAndNested) {
    rich::Style base;
    base.size = 30;
    auto runs = rich::parse("<size=1>Yes</size>", base, 1, 19);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Yes");
    EXPECT_FLOAT_EQ(runs[0].style.size, 19);
    runs = rich::parse("A<size=20><b>B<color=#ff0000>C</color></b></size>D", base, 2, 10);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FLOAT_EQ(runs[1].style.size, 40);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_FLOAT_EQ(runs[2].style.g, 0);
    EXPECT_EQ(runs[3].text, "D");
    EXPECT_FLOAT_EQ(runs[3].style.size, 30);
    EXPECT_FALSE(runs[3].style.bold);
    // A stray closing tag does not unbalance the rest.
    runs = rich::parse("</size>plain", base, 1, 10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].style.size, 30);
}

TEST(RichText, WrapsAtWordsAndKeepsNewlines) {
    rich::Style base;
    auto measure = [](const std::string& t, const rich::Style&) { return 10.0f * static_cast<float>(t.size()); };
    auto lines = rich::layout(rich::parse("aaa bbb ccc\nd", base, 1, 1), 75, measure);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].width, 70);  // "aaa bbb"
    EXPECT_EQ(lines[1].pieces.at(0).text, "ccc");
    EXPECT_EQ(lines[2].pieces.at(0).text, "d");
    EXPECT_EQ(rich::layout(rich::parse("aaa bbb ccc", base, 1, 1), 0, measure).size(), 1u);
}

TEST(GuiText, TinySizesStayReadable) {
    EXPECT_GE(UiPainter::minGuiTextSize(540, 960), 18.0f);
    EXPECT_GE(UiPainter::minGuiTextSize(1080, 1920), 36.0f);
    EXPECT_FLOAT_EQ(UiPainter::minGuiTextSize(960, 540), UiPainter::minGuiTextSize(540, 960));
}

}  // namespace
}  // namespace hv
#endif
