// The Christmas tree scene: slow turn, swipes and arrow keys, driven headless
// frame by frame on a 1080 x 1920 portrait screen.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "TestGame.h"
#include "seasonal/RotationNewTreeScript.h"

using namespace hv;

namespace {

constexpr float W = 1080;  // screen width: swipe distances are in widths

// One frame of input and the turn the tree should make in it.
struct Frame {
    std::optional<TouchPhase> phase;  // a touch event for finger 0 this frame
    float x = 0, y = 0;
    float turn = 0;
    std::optional<Key> keyDown;
};

struct TreeGame {
    test::TestGame g;
    GameObject* tree = nullptr;
    TreeGame() {
        g.start();
        EXPECT_EQ(g.run("load tree"), "");
        tree = g.find("Tree");
    }
    float yaw() { return tree->transform().eulerAngles().y; }
    // Runs one frame and returns the tree's turn in it, in (-180, 180].
    float step(const Frame& f) {
        if (f.phase) g.game->input().touch(0, *f.phase, {f.x, f.y});
        if (f.keyDown) g.game->input().key(*f.keyDown, true);
        float before = yaw();
        g.frames(1);
        if (f.keyDown) g.game->input().key(*f.keyDown, false);
        float d = std::fmod(yaw() - before + 540.0f, 360.0f) - 180.0f;
        return d;
    }
};

Frame began(float x, float y, float turn) { return {TouchPhase::Began, x, y, turn, std::nullopt}; }
Frame moved(float x, float y, float turn) { return {TouchPhase::Moved, x, y, turn, std::nullopt}; }
Frame held(float x, float y, float turn) { return {TouchPhase::Stationary, x, y, turn, std::nullopt}; }
Frame ended(float x, float y, float turn) { return {TouchPhase::Ended, x, y, turn, std::nullopt}; }
Frame idle(float turn) { return {std::nullopt, 0, 0, turn, std::nullopt}; }
Frame key(Key k, float turn) { return {std::nullopt, 0, 0, turn, k}; }

// A touch from (x0, y0) moving in equal steps to (x1, y1) over n frames; the
// expected turn of each moving frame is given by turnAt(step index).
template <class F>
void glide(std::vector<Frame>& v, float x0, float y0, float x1, float y1, int n, F turnAt) {
    for (int i = 1; i <= n; ++i) v.push_back(moved(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, turnAt(i)));
}

struct Case {
    const char* name;
    std::vector<Frame> frames;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    const float slow = 0.1f, right = -5, left = 5, still = 0;
    {
        // 0.16 widths in 0.3 s: never a swipe; every moving frame holds still.
        Case c{"short swipe", {began(300, 900, slow)}};
        glide(c.frames, 300, 900, 300 + 0.16f * W, 900, 18, [&](int) { return still; });
        c.frames.push_back(held(300 + 0.16f * W, 900, slow));
        c.frames.push_back(ended(300 + 0.16f * W, 900, slow));
        c.frames.push_back(idle(slow));
        out.push_back(c);
    }
    {
        // 0.2 widths to the right in 0.4 s: below 0.17 widths the frame ends
        // early; from there on the tree spins right until the finger lifts,
        // except in frames that move later than 0.5 s after the touch began.
        Case c{"swipe right", {began(200, 800, slow)}};
        const int n = 24;
        glide(c.frames, 200, 800, 200 + 0.2f * W, 800, n, [&](int i) { return 0.2f * i / n >= 0.17f + 1e-4f ? right : still; });
        for (int i = 0; i < 6; ++i) c.frames.push_back(held(200 + 0.2f * W, 800, right));
        // 0.6 s after the touch began: a move now is too late and stops the turn.
        for (int i = 0; i < 3; ++i) c.frames.push_back(moved(200 + 0.2f * W + 5 * (i + 1), 800, still));
        c.frames.push_back(held(200 + 0.2f * W + 15, 800, right));
        c.frames.push_back(ended(200 + 0.2f * W + 15, 800, right));
        c.frames.push_back(idle(slow));
        out.push_back(c);
    }
    {
        // 0.2 widths left in 0.2 s.
        Case c{"swipe left", {began(800, 800, slow)}};
        glide(c.frames, 800, 800, 800 - 0.2f * W, 800, 12, [&](int i) { return 0.2f * i / 12 >= 0.17f + 1e-4f ? left : still; });
        c.frames.push_back(ended(800 - 0.2f * W, 800, left));
        c.frames.push_back(idle(slow));
        out.push_back(c);
    }
    {
        // Mostly vertical (|dy| >= |dx|): long enough, but no direction.
        Case c{"vertical swipe", {began(500, 600, slow)}};
        glide(c.frames, 500, 600, 500 + 0.15f * W, 600 + 0.3f * W, 12, [&](int i) {
            float d = std::hypot(0.15f * i / 12, 0.3f * i / 12);
            return d >= 0.17f + 1e-4f ? slow : still;
        });
        c.frames.push_back(ended(500 + 0.15f * W, 600 + 0.3f * W, slow));
        out.push_back(c);
    }
    {
        // 0.13 widths across and 0.12 widths up: 0.177 widths long only when
        // the vertical part is measured in widths too (in heights it is 0.147).
        Case c{"diagonal measured in widths", {began(200, 600, slow)}};
        c.frames.push_back(moved(200 + 0.13f * W, 600 + 0.12f * W, right));
        c.frames.push_back(ended(200 + 0.13f * W, 600 + 0.12f * W, right));
        c.frames.push_back(idle(slow));
        out.push_back(c);
    }
    {
        // Right then back left past the threshold in the same touch: right wins.
        Case c{"right wins", {began(300, 900, slow)}};
        c.frames.push_back(moved(300 + 0.2f * W, 900, right));
        c.frames.push_back(moved(300 - 0.2f * W, 900, right));
        c.frames.push_back(held(300 - 0.2f * W, 900, right));
        c.frames.push_back(ended(300 - 0.2f * W, 900, right));
        c.frames.push_back(idle(slow));
        out.push_back(c);
    }
    {
        // Each arrow press turns the tree by 5 degrees once.
        Case c{"arrow keys",
               {idle(slow), key(Key::Right, right), idle(slow), idle(slow), key(Key::Left, left), idle(slow), key(Key::Right, right),
                idle(slow)}};
        out.push_back(c);
    }
    return out;
}

}  // namespace

TEST(ChristmasTree, TurnsPerFrameBySwipeAndKey) {
    for (auto& c : cases()) {
        TreeGame t;
        ASSERT_NE(t.tree, nullptr);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_NEAR(t.step(c.frames[i]), c.frames[i].turn, 1e-3) << c.name << ", frame " << i;
        }
    }
}

TEST(ChristmasTree, ArrowKeysOffIgnoresKeys) {
    TreeGame t;
    t.g.component<RotationNewTreeScript>("Tree")->debugWithArrowKeys = false;
    EXPECT_NEAR(t.step(key(Key::Right, 0)), 0.1f, 1e-3);
    EXPECT_NEAR(t.step(key(Key::Left, 0)), 0.1f, 1e-3);
}

TEST(ChristmasTree, SwipeFlagsAreClearedAtSceneStart) {
    TreeGame t;
    // A swipe left in force when the scene is left and entered again.
    t.step(began(800, 800, 0));
    t.step(moved(800 - 0.3f * W, 800, 0));
    ASSERT_TRUE(statics<RotationNewTreeScript::Statics>().swipedLeft);
    ASSERT_EQ(t.g.run("load tree"), "");
    t.tree = t.g.find("Tree");
    EXPECT_FALSE(statics<RotationNewTreeScript::Statics>().swipedLeft);
    EXPECT_NEAR(t.step(idle(0)), 0.1f, 1e-3);
}

TEST(ChristmasTree, BackControlGoesHomeAndBackKeyDoesNothing) {
    TreeGame t;
    ASSERT_EQ(t.g.run("key down escape\nframes 2\nkey up escape\nframes 1"), "");
    EXPECT_EQ(t.g.game->activeSceneName(), "tree");
    ASSERT_EQ(t.g.run("tap-object BackButton\nframes 1"), "");
    EXPECT_EQ(t.g.game->activeSceneName(), "main");
}
