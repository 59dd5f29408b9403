// The swipe detector on a 254-dpi screen (100 dots to the centimetre), driven
// by script lines and polled every frame tick by a probe, as the games poll it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "TestGame.h"
#include "common/input/SwipeManager.h"
#include "platform/Time.h"

using namespace hv;

namespace {

// Asks every query once per frame tick and keeps what answered true, with
// the tick it came in; also hears the event.
class SwipeProbe : public Component {
public:
    struct Hit {
        long tick;
        Swipe swipe;
        // Compares both tick and direction, so comparing two lists of hits also checks when each
        // swipe came.
        bool operator==(const Hit&) const = default;
    };
    long tick = 0;
    std::vector<Hit> hits;
    // Filled by the event, while hits is filled by polling; the test expects the same content in
    // both.
    std::vector<Hit> heard;
    int subscription = 0;

    void start() override {
        // The handler captures this, so the subscription number is kept and onDestroy can remove
        // the handler before the probe is gone.
        subscription = SwipeManager::subscribeOnSwipeDetected([this](Swipe s) {
            Hit h{Time::frameCount(), s};
            // The same swipe heard again in the same tick is folded into one entry, but a repeat
            // in a later tick is kept and makes the test fail.
            if (heard.empty() || !(heard.back() == h)) heard.push_back(h);
        });
    }
    void onDestroy() override { SwipeManager::unsubscribeOnSwipeDetected(subscription); }
    void update() override {
        // Kept in a member so that the test can read which tick the last frame was.
        tick = Time::frameCount();
        const std::pair<bool (*)(), Swipe> queries[] = {{&SwipeManager::IsSwipingLeft, Swipe::Left},
                                                        {&SwipeManager::IsSwipingRight, Swipe::Right},
                                                        {&SwipeManager::IsSwipingUp, Swipe::Up},
                                                        {&SwipeManager::IsSwipingDown, Swipe::Down},
                                                        {&SwipeManager::IsSwipingUpLeft, Swipe::UpLeft},
                                                        {&SwipeManager::IsSwipingUpRight, Swipe::UpRight},
                                                        {&SwipeManager::IsSwipingDownLeft, Swipe::DownLeft},
                                                        {&SwipeManager::IsSwipingDownRight, Swipe::DownRight}};
        // All eight queries are asked even after one is true, so a swipe that answers to two
        // directions leaves two hits and is caught.
        for (auto& [query, swipe] : queries)
            if (query()) hits.push_back({tick, swipe});
    }
    static void describe(ClassBuilder<SwipeProbe>&) {}
};

struct SwipeGame : test::TestGame {
    explicit SwipeGame(const std::string& scene) {
        // Each case builds a new SwipeGame, and this flag keeps the probe's registration to one
        // per process.
        static bool registered = false;
        if (!registered) {
            registry().add<SwipeProbe>("SwipeProbe", &SwipeProbe::describe);
            registered = true;
        }
        // The options must be set before start(), which builds the game from them.
        opts.assetsDir = std::string(HV_TEST_ASSETS) + "/swipe";
        opts.screen.dpi = 254;
        start();
        EXPECT_EQ(run("load " + scene + "\nframes 1\n"), "");
    }
    SwipeProbe& probe() { return *component<SwipeProbe>("Swipes"); }
};

// The scripts below spell this point out as "540 960", so the two must change together.
constexpr float X0 = 540, Y0 = 960;

// Script y grows upwards: at(300, 90) is about "540 1260", which the detector should call up.
std::string at(float len, float deg) {
    float r = deg * std::numbers::pi_v<float> / 180;
    return std::to_string(X0 + len * std::cos(r)) + " " + std::to_string(Y0 + len * std::sin(r));
}

// A finger put down at the centre, dragged over two frames and lifted `len`
// pixels away at `deg` degrees anticlockwise from the right.
std::string fingerSwipe(float deg, float len = 300, int holdFrames = 1) {
    // With deg 180 the finger goes from x 540 to 390 and is lifted at 240. No frame follows the
    // lift, so the caller's next frame is the one that handles it. A holdFrames of 120 is two
    // seconds at 60 frames a second.
    return "touch began 540 960\nframes " + std::to_string(holdFrames) + "\ntouch moved " + at(len / 2, deg) + "\nframes 1\ntouch ended " +
           at(len, deg) + "\n";
}

// Has no move between press and release, so the direction must come from the two end points alone.
std::string mouseSwipe(float deg) { return "mouse down 540 960\nframes 1\nmouse up " + at(300, deg) + "\n"; }

// The angles pin down where directions meet. In four-way, 45 and 135 degrees, halfway between two
// directions, both go to up. In eight-way, 20 degrees is still right and 30 is already up-right.
TEST(Swipe, EachPressAndReleaseIsOneSwipeInTheTickItEnds) {
    struct Case {
        const char* name;
        const char* scene;
        std::string script;  // its last input lands in the tick the swipe should show
        Swipe expected;      // None: no query is ever true
    } cases[] = {
        {"four-way 45 deg is up", "swipe", fingerSwipe(45), Swipe::Up},
        {"four-way 20 deg is right", "swipe", fingerSwipe(20), Swipe::Right},
        {"four-way -40 deg is down", "swipe", fingerSwipe(-40), Swipe::Down},
        {"four-way 180 deg is left", "swipe", fingerSwipe(180), Swipe::Left},
        {"four-way 135 deg is up, never a diagonal", "swipe", fingerSwipe(135), Swipe::Up},
        {"eight-way 90 deg is up", "eightway", fingerSwipe(90), Swipe::Up},
        {"eight-way -90 deg is down", "eightway", fingerSwipe(-90), Swipe::Down},
        {"eight-way 20 deg is right", "eightway", fingerSwipe(20), Swipe::Right},
        {"eight-way 175 deg is left", "eightway", fingerSwipe(175), Swipe::Left},
        {"eight-way 45 deg is up-right", "eightway", fingerSwipe(45), Swipe::UpRight},
        {"eight-way 30 deg is up-right", "eightway", fingerSwipe(30), Swipe::UpRight},
        {"eight-way 135 deg is up-left", "eightway", fingerSwipe(135), Swipe::UpLeft},
        {"eight-way -135 deg is down-left", "eightway", fingerSwipe(-135), Swipe::DownLeft},
        {"eight-way -40 deg is down-right", "eightway", fingerSwipe(-40), Swipe::DownRight},
        {"49 px (0.49 cm) is too short", "swipe", fingerSwipe(0, 49), Swipe::None},
        {"50 px (0.5 cm) is just long enough", "swipe", fingerSwipe(0, 50), Swipe::Right},
        {"held two seconds first still counts: no time limit", "swipe", fingerSwipe(180, 300, 120), Swipe::Left},
        {"mouse, 4-way", "swipe", mouseSwipe(180), Swipe::Left},
        {"mouse, 8-way", "eightway", mouseSwipe(-135), Swipe::DownLeft},
        {"a cancelled touch is no release", "swipe", "touch began 540 960\nframes 1\ntouch canceled 900 960\n", Swipe::None},
        {"only the first finger counts", "swipe", "touch began 100 100\nframes 1\ntouch began 540 960 1\nframes 1\ntouch ended 900 960 1\n",
         Swipe::None},
        {"left arrow", "swipe", "key down left\n", Swipe::Left},
        {"right arrow, in eight-way too", "eightway", "key down right\n", Swipe::Right},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so the probe's lists start empty.
        SwipeGame g(c.scene);
        auto& p = g.probe();
        ASSERT_EQ(g.run(c.script), "");
        // Handles the script's last input; the probe notes the tick during this frame, and the
        // swipe must carry exactly that number.
        g.frames(1);
        long releaseTick = p.tick;
        // Held keys and the ticks after the release report nothing more.
        g.frames(3);
        // Lets go of both arrows whatever the case pressed, since a key release must not count as
        // a swipe either.
        ASSERT_EQ(g.run("key up left\nkey up right\nframes 2\n"), "");
        std::vector<SwipeProbe::Hit> want;
        // For None the list stays empty, so a single hit or event in any tick fails the case.
        if (c.expected != Swipe::None) want.push_back({releaseTick, c.expected});
        EXPECT_EQ(p.hits, want);
        EXPECT_EQ(p.heard, want);
    }
}

}  // namespace
