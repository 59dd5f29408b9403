// The globe fly-in, the map camera's pinch zoom and the small motion
// components of the map scenes.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "tracker/CameraScriptEarth.h"
#include "tracker/MapCameraScriptCS.h"
#include "tracker/MapLoader.h"

using namespace hv;

namespace {
// Slightly longer than the refresh interval, so every frame refreshes once.
constexpr double kRefreshFrame = 0.034;

struct FlyIn : ::testing::Test {
    test::TestGame g;
    CameraScriptEarth* cam = nullptr;
    void SetUp() override {
        g.start();
        ASSERT_EQ(g.run("load one"), "");
        cam = g.component<CameraScriptEarth>("Main Camera");
        ASSERT_NE(cam, nullptr);
    }
    void refresh(int n = 1) {
        for (int i = 0; i < n; ++i) g.game->frame(kRefreshFrame);
    }
};
}  // namespace

TEST_F(FlyIn, FromYawZeroTurnsLeftAbout150RefreshesThenSpeedsUpPerRefresh) {
    EXPECT_EQ(cam->gamestate, cam->GAME_STATE_TURNINGTOEARTH);
    EXPECT_FALSE(g.find("mapCamera")->camera()->enabled);
    int turns = 0;
    while (cam->gamestate == cam->GAME_STATE_TURNINGTOEARTH && turns < 400) {
        refresh();
        ++turns;
    }
    // The last refresh only switched the state.
    EXPECT_NEAR(turns - 1, 150, 1);
    float yaw = cam->transform().eulerAngles().y;
    EXPECT_LE(yaw, 315.0f);
    EXPECT_GT(yaw, 314.0f);
    EXPECT_EQ(cam->speed, 4);

    Vec3 before = cam->transform().position();
    refresh(60);
    EXPECT_FLOAT_EQ(cam->speed, 34);
    // Each refresh moved by the speed of that refresh times its frame time.
    float expected = 0;
    for (int i = 0; i < 60; ++i) expected += (4 + 0.5f * i) * static_cast<float>(kRefreshFrame);
    EXPECT_NEAR(glm::distance(before, cam->transform().position()), expected, 1e-2);
    EXPECT_EQ(MapLoader::S().showingButtons, 0);

    refresh(200);
    Vec3 earth = g.find("Earth")->transform().position();
    EXPECT_LE(glm::distance(cam->transform().position(), earth), 21.0f);
    EXPECT_GT(glm::distance(cam->transform().position(), earth), 20.0f);
    EXPECT_EQ(MapLoader::S().showingButtons, 1);
    EXPECT_TRUE(g.find("map")->renderer()->enabled);
    EXPECT_TRUE(g.find("mapCamera")->camera()->enabled);
}

TEST_F(FlyIn, YawAlreadyInViewFliesAfterOneStateRefresh) {
    cam->transform().setEulerAngles(Vec3(0, 200, 0));
    Vec3 start = cam->transform().position();
    refresh();
    EXPECT_EQ(cam->gamestate, cam->GAME_STATE_ZOOMINGIN);
    EXPECT_EQ(cam->transform().position(), start);
    refresh();
    EXPECT_NE(cam->transform().position(), start);
    EXPECT_FLOAT_EQ(cam->transform().eulerAngles().y, 200);  // the flight does not turn
}

TEST(PinchZoom, ChangeOfFingerDistanceScaledAndClamped) {
    GameObject obj("cam");
    Camera& cam = obj.addCamera();
    auto touch = [](Vec2 pos, Vec2 delta) {
        Touch t;
        t.position = pos;
        t.deltaPosition = delta;
        t.phase = TouchPhase::Moved;
        return t;
    };
    struct Case {
        bool ortho;
        float start, spread, speed, want;  // spread: growth of the finger distance in this frame
    } cases[] = {
        {false, 60, 10, 0.5f, 55},    // fingers apart by 10 px: field of view narrower by 5
        {false, 60, -10, 0.5f, 65},   // fingers closer: zoom out
        {false, 2, 100, 0.5f, 0.1f},  // never below 0.1
        {false, 170, -100, 0.5f, 179.9f}, {true, 5, -10, 0.5f, 10}, {true, 1, 100, 0.5f, 0.1f}, {true, 5, 10, 0.1f, 4},
    };
    for (auto& c : cases) {
        cam.orthographic = c.ortho;
        cam.fieldOfView = cam.orthographicSize = c.start;
        Touch a = touch({300, 800}, {-c.spread / 2, 0}), b = touch({600, 800}, {c.spread / 2, 0});
        MapCameraScriptCS::pinch(cam, a, b, c.speed, c.speed);
        EXPECT_FLOAT_EQ(c.ortho ? cam.orthographicSize : cam.fieldOfView, c.want) << c.ortho << " " << c.start << " " << c.spread;
    }
}

TEST(PinchZoom, TwoTouchesOnTheMapCameraNarrowTheView) {
    test::TestGame g;
    g.start();
    ASSERT_EQ(g.run("load one\nframes 3"), "");
    Camera* cam = g.find("mapCamera")->camera();
    ASSERT_EQ(cam->fieldOfView, 60);
    auto* pinch = g.component<MapCameraScriptCS>("mapCamera");
    ASSERT_EQ(g.run("touch began 300 800 0\ntouch began 600 800 1\nframes 3\ntouch moved 295 800 0\ntouch moved 605 800 1"), "");
    pinch->lastUpdate = -1;  // the first physics step of the next frame refreshes, the second (0.02 s on) does not
    g.game->frame(0.03);
    ASSERT_EQ(g.run("touch stationary 295 800 0\ntouch stationary 605 800 1\nframes 3"), "");
    EXPECT_FLOAT_EQ(cam->fieldOfView, 55);
    ASSERT_EQ(g.run("touch ended 295 800 0\nframes 3\ntouch moved 200 800 1\nframes 3"), "");  // one finger: nothing
    EXPECT_FLOAT_EQ(cam->fieldOfView, 55);
}

TEST(MotionComponents, GlobeSpinsAndSackFliesAway) {
    test::TestGame g;
    g.start();
    ASSERT_EQ(g.run("load one"), "");
    GameObject* earth = g.find("Earth");
    float y0 = earth->transform().eulerAngles().y;
    for (int i = 0; i < 10; ++i) g.game->frame(kRefreshFrame);
    EXPECT_NEAR(wrapDegrees(earth->transform().eulerAngles().y - y0), 357.0f, 1e-3);  // 0.3 to the left per refresh

    ASSERT_NE(g.find("FullSack"), nullptr);
    ASSERT_EQ(g.run("seconds 3"), "");
    EXPECT_EQ(g.game->findAnyByPath("FullSack"), nullptr);
}

TEST(MotionComponents, FogSnowAndTheSignThatHidesBehindTheCamera) {
    test::TestGame g;
    g.start();
    ASSERT_EQ(g.run("load northpole\nframes 2"), "");
    EXPECT_EQ(RenderSettings::fogColor(), (Color{0.75f, 0.85f, 1.0f, 1}));  // set by the scene's Fog component
    GameObject* flake = g.find("Snowfall/Snowflake00");
    ASSERT_NE(flake, nullptr);
    flake->transform().setPosition(Vec3(0, -50, 0));
    ASSERT_EQ(g.run("frames 1"), "");
    EXPECT_GT(flake->transform().position().y, 0);

    GameObject* sign = g.find("WelcomeSign");
    EXPECT_TRUE(sign->renderer()->enabled);
    sign->transform().setPosition(Vec3(0, 0, -5));  // behind the main camera
    ASSERT_EQ(g.run("frames 1"), "");
    EXPECT_FALSE(sign->renderer()->enabled);
}
