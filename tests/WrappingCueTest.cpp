// The wrapping game's cue: while the box rides in a press does nothing and the
// cue says to wait; once the box stands it says so; a wrong press names the
// box's colour, and when that press ends the game the game-over panel says why.
#include <gtest/gtest.h>

#include "TestGame.h"

using namespace hv;

namespace {

const char* kButtons[] = {"greyButton", "redButton", "blueButton", "greenButton", "yellowButton"};
const char* kNames[] = {"grey", "red", "blue", "green", "yellow"};

struct Wrapping {
    test::TestGame g{"2026-12-23T10:00:00", 5};
    nlohmann::json d;
    Wrapping() {
        g.start();
        EXPECT_EQ(g.run("load wrappingGiftsScene"), "");
    }
    void look() { d = g.dump(); }
    std::string ui(const std::string& path, const char* what = "text") {
        for (auto& u : d["ui"])
            if (u["path"] == path)
                return what == std::string("visible") ? (u["visible"].get<bool>() ? "yes" : "no") : u[what].get<std::string>();
        return "?";
    }
    std::string cue() { return ui("Canvas/ReadyCue"); }
    // The colour index of the box in play, and its z.
    int colour(float* z = nullptr) {
        for (auto& o : d["objects"])
            if (o["name"].get<std::string>().rfind("MovingGiftBox", 0) == 0 &&
                o["path"].get<std::string>().find('/') == std::string::npos) {
                if (z) *z = o["position"][2];
                auto& c = o["components"];
                for (auto& k : c)
                    if (k["class"] == "WrappingGiftsSceneMovingBox") {
                        auto& col = k["fields"]["color"];
                        for (int i = 0; i < 5; ++i) {
                            const float want[5][3] = {{0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0.92156863f, 0.015686275f}};
                            if (std::abs(col[0].get<float>() - want[i][0]) < 1e-3f && std::abs(col[1].get<float>() - want[i][1]) < 1e-3f &&
                                std::abs(col[2].get<float>() - want[i][2]) < 1e-3f)
                                return i;
                        }
                    }
            }
        return -1;
    }
    int count() { return d["classWide"]["PlayerPrefsManager"]["wrappedGiftsCount"]; }
    void press(int colour) { ASSERT_EQ(g.run(std::string("press Canvas/ColourButtons/") + kButtons[colour] + "\nframes 1"), ""); }
    // Frames until the cue says the box takes a press (the box may look
    // still a frame before it has arrived).
    void untilReady() {
        look();
        for (int i = 0; i < 600 && cue() != "Now! Press its colour."; ++i) {
            ASSERT_EQ(g.run("frames 1"), "");
            look();
        }
        ASSERT_EQ(cue(), "Now! Press its colour.");
    }
};

}  // namespace

// The cue is worked out in the frame tick and the box moves after it, so at
// the moment of arrival it may say wait a frame longer than it must; it never
// says the box is ready when a press would be ignored.
TEST(WrappingCue, SaysWaitWhileTheBoxRidesInAndNowOnlyWhenAPressCounts) {
    Wrapping w;
    ASSERT_EQ(w.g.run("seconds 1"), "");
    w.look();
    const int c = w.colour();
    ASSERT_GE(c, 0);
    EXPECT_EQ(w.cue(), "Wait for the box\u2026");
    w.press(c);  // riding in: ignored, as the cue said
    w.look();
    EXPECT_EQ(w.count(), 0);
    EXPECT_EQ(w.ui("Canvas/GameOverPanel", "visible"), "no");
    int waited = 0;
    for (; waited < 600 && w.cue() == "Wait for the box\u2026"; ++waited) {
        ASSERT_EQ(w.g.run("frames 1"), "");
        w.look();
    }
    EXPECT_GT(waited, 50);  // the rest of the two-second ride
    ASSERT_EQ(w.cue(), "Now! Press its colour.");
    w.press(c);  // the first frame it says so, the press counts
    w.look();
    EXPECT_EQ(w.count(), 1);
    EXPECT_EQ(w.cue(), "Wrapped!");
    ASSERT_EQ(w.g.run("seconds 1.6"), "");  // the next box rides in
    w.look();
    EXPECT_EQ(w.cue(), "Wait for the box\u2026");
}

TEST(WrappingCue, AWrongPressNamesTheBoxColourAndTheGameOverPanelSaysWhy) {
    Wrapping w;
    w.untilReady();
    int c = w.colour();
    w.press(c);  // one wrapped, so the next wrong press only takes it back
    ASSERT_EQ(w.g.run("seconds 1.6"), "");
    w.untilReady();
    c = w.colour();
    int wrong = (c + 1) % 5;
    w.press(wrong);
    w.look();
    EXPECT_EQ(w.count(), 0);
    EXPECT_EQ(w.cue(), std::string("Wrong colour! This box is ") + kNames[c] + ".");
    EXPECT_EQ(w.ui("Canvas/GameOverPanel", "visible"), "no");
    ASSERT_EQ(w.g.run("seconds 1.5"), "");
    w.look();
    EXPECT_EQ(w.cue(), "Now! Press its colour.");  // the line goes, the box still waits
    w.press(wrong);                                // at 0: the game ends
    w.look();
    EXPECT_EQ(w.ui("Canvas/GameOverPanel", "visible"), "yes");
    EXPECT_EQ(w.ui("Canvas/GameOverPanel/Card/Message"), std::string("Wrong colour! It was ") + kNames[c] + ".");
}
