// Seeded monkey input across every scene: random taps, swipes, keys and scene
// loads (never the quit prompt's Yes). Nothing may throw, and memory at the end
// stays near its level after the first round of scenes. Run longer with
// HV_MONKEY_FRAMES (see docs/testing.md).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "TestGame.h"
#include "engine/GuiPass.h"

using namespace hv;

namespace {

long residentKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace

TEST(Monkey, SeededInputAcrossEverySceneNeitherFailsNorGrows) {
    const char* env = std::getenv("HV_MONKEY_FRAMES");
#if defined(__SANITIZE_ADDRESS__)
    const int fallback = 5000;  // the sanitizer build is several times slower
#else
    const int fallback = 20000;
#endif
    const int frames = env ? std::atoi(env) : fallback;
    test::TestGame g("2026-12-23T10:00:00", 7);
    g.start();
    const auto scenes = g.game->sceneList();
    std::mt19937 rng(20261224);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const float w = static_cast<float>(g.opts.screen.width), h = static_cast<float>(g.opts.screen.height);
    auto point = [&] { return std::to_string(pick(static_cast<int>(w))) + " " + std::to_string(pick(static_cast<int>(h))); };
    const char* keys[] = {"escape", "left", "right", "up", "down", "s", "space"};
    long warm = 0;
    int done = 0, loads = 0, before = 0;
    while (done < frames) {
        // The quit prompt is answered No, so that the run goes on.
        bool prompt = false;
        for (auto& item : g.game->gui().lastItems) prompt = prompt || (item.kind == "button" && Gui::stripTags(item.text) == "Yes");
        std::string line;
        int r = pick(100);
        if (prompt)
            line = "gui No";
        else if (r < 3)
            line = "load " + scenes[static_cast<size_t>(loads++) % scenes.size()];
        else if (r < 50)
            line = "tap " + point();
        else if (r < 70)
            line = "touch began " + point() + "\nframes 1\ntouch moved " + point() + "\nframes 2\ntouch ended " + point();
        else if (r < 80) {
            const char* k = keys[pick(7)];
            line = std::string("key down ") + k + "\nframes 1\nkey up " + k;
        } else
            line = "frames " + std::to_string(1 + pick(20));
        ASSERT_EQ(g.run(line + "\nframes 1"), "") << line;
        if (g.game->quitRequested()) {
            // Only the games hub's back key and a confirmed quit control end the app; start it again, as a player would.
            const std::string scene = g.game->activeSceneName();
            ASSERT_TRUE(scene == "menuScene" || scene.rfind("Soccer", 0) == 0) << "quit in " << scene << " after: " << line;
            before += static_cast<int>(g.game->frameCount());
            g.runner.reset();
            g.game.reset();  // the old game ends before the new one starts, as with a real restart
            g.start();
        }
        done = before + static_cast<int>(g.game->frameCount());
        if (!warm && loads >= static_cast<int>(scenes.size())) warm = residentKb();
    }
    ASSERT_GT(loads, 0);
    g.dump();
#if !defined(__SANITIZE_ADDRESS__)
    // Allocator quarantine makes the sanitizer build's figure meaningless.
    if (warm) {
        EXPECT_LT(residentKb() - warm, 48 * 1024) << "resident memory grew from " << warm << " kB";
    }
#endif
}
