// The Christmas countdown: the time left, the screen's layout, its back
// button and back key.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "backend/headless/CommandLine.h"
#include "platform/UI.h"
#include "seasonal/ChristmasCountdownScript.h"
#include "seasonal/CountdownScriptCS.h"
#include "seasonal/CountdownTime.h"

using namespace hv;

// Checks the Christmas countdown from its arithmetic up to its screens. A table of clock readings
// goes through parseClock and countdownAt, then a scripted headless game loads the countdown scene
// and its GUI dump, text and layout are compared with exact values. The remaining tests leave that
// scene by tap and by key, and drive a text object with ChristmasCountdownScript by hand. Every
// test that needs a game builds its own, and the display tests pass it a fixed start clock so the
// expected text is exact.
TEST(Countdown, TimeLeftUntilChristmasEve) {
    struct Case {
        const char* clock;
        int32_t d, h, m, s;
    } cases[] = {
        {"2026-12-01T12:00:00", 23, 11, 59, 59},  {"2026-12-24T00:00:00", 0, 23, 59, 59},
        {"2026-12-24T23:59:59", 0, 0, 0, 0},      {"2026-12-24T23:59:59.900", 0, 0, 0, 0},  // the fraction of the second is dropped
        {"2026-12-25T10:00:00", 0, -10, 0, -1},  // all of December 25 still counts against the Eve just past
        {"2026-12-25T23:59:59", -1, 0, 0, 0},     {"2026-12-26T00:00:00", 363, 23, 59, 59},
        {"2027-12-26T00:00:00", 364, 23, 59, 59},  // February 29 falls before the next Eve
    };
    for (auto& c : cases) {
        LocalTime t;
        ASSERT_TRUE(parseClock(c.clock, t)) << c.clock;
        // The target is 23:59:59 on December 24 and the fields carry the sign of the whole
        // difference. At 10:00:00 on December 25 that is -36001 seconds, which splits into -10
        // hours, 0 minutes and -1 second.
        CountdownTime got = countdownAt(t);
        EXPECT_EQ((std::array<int32_t, 4>{got.days, got.hours, got.minutes, got.seconds}), (std::array<int32_t, 4>{c.d, c.h, c.m, c.s}))
            << c.clock;
    }
    EXPECT_EQ(countdownText({0, -10, 0, -1}), "Time Left\nTill Chriasmas:\n0 days\n-10 hours\n0 minutes\n-1 seconds\n");
}

TEST(Countdown, LayoutOnAPhoneScreenAndTheFirstRefresh) {
    test::TestGame g("2026-12-01T12:00:00");
    g.start();
    ASSERT_EQ(g.run("load countdown"), "");
    auto* cd = g.component<CountdownScriptCS>("Countdown");
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->labelStyle.fontSize, 81);
    Json gui = g.dump()["gui"];
    ASSERT_EQ(gui.size(), 2u);
    EXPECT_EQ(gui[0]["kind"], "label");
    EXPECT_EQ(gui[0]["rect"], Json::array({108, 118, 1080, 1920}));
    EXPECT_EQ(gui[0]["text"], "");  // empty until a refresh more than 1/30 s after scene start
    EXPECT_EQ(gui[1]["kind"], "button");
    EXPECT_EQ(gui[1]["rect"], Json::array({108, 10, 108, 108}));
    EXPECT_EQ(gui[1]["text"], "");
    ASSERT_EQ(g.run("frames 3"), "");
    // The few frames since noon only add a fraction of a second, which is dropped, so the text
    // still counts from 12:00:00.
    EXPECT_EQ(cd->timeToChristmas, "Time Left\nTill Chriasmas:\n23 days\n11 hours\n59 minutes\n59 seconds\n");

    struct Case {
        int w, h;
        Rect label, button;
    } cases[] = {
        {1080, 1920, {108, 118, 1080, 1920}, {108, 10, 108, 108}},
        {1920, 1080, {192, 118, 1920, 1080}, {192, 10, 108, 108}},
        {725, 1289, {72, 82, 725, 1289}, {72, 10, 72, 72}},
    };
    for (auto& c : cases) {
        // The left edge is a tenth of the width, the button's side a tenth of the shorter edge,
        // both cut to whole pixels. For 725x1289 both give 72, and the label starts at 10 + 72 =
        // 82.
        auto l = CountdownScriptCS::layout(c.w, c.h);
        for (auto [got, want] : {std::pair{l.label, c.label}, std::pair{l.button, c.button}})
            EXPECT_EQ((std::array<float, 4>{got.x, got.y, got.width, got.height}),
                      (std::array<float, 4>{want.x, want.y, want.width, want.height}))
                << c.w << "x" << c.h;
    }
}

TEST(Countdown, BackButtonAndBackKeyGoHome) {
    // The tap counts y from the bottom: on a screen 1920 high, 1856 is 64 from the top, inside the
    // button's 10 to 118.
    for (const char* how : {"tap 160 1856", "key down escape\nframes 1\nkey up escape"}) {
        test::TestGame g;
        g.start();
        ASSERT_EQ(g.run("load countdown\nframes 3"), "");
        ASSERT_EQ(g.run(std::string(how) + "\nframes 2"), "") << how;
        EXPECT_EQ(g.game->activeSceneName(), "main") << how;
    }
}

TEST(Countdown, RetainedTextShowsTheCountdownFromTheFirstFrame) {
    test::TestGame g("2026-12-24T00:00:00");
    g.start();
    ASSERT_EQ(g.run("load countdown"), "");
    auto label = std::make_unique<GameObject>("CountdownLabel");
    // Taken before the move below empties the unique_ptr; the game then owns the object.
    GameObject* obj = label.get();
    obj->addUI().kind = UIKind::Text;
    g.game->addRoot(std::move(label));
    auto* script = static_cast<ChristmasCountdownScript*>(obj->addComponent("ChristmasCountdownScript"));
    ASSERT_NE(script, nullptr);
    script->text = obj;
    script->start();
    EXPECT_EQ(obj->ui()->text, "wa wa wa");
    g.frames(1);
    EXPECT_EQ(obj->ui()->text, countdownText({0, 23, 59, 59}));
    EXPECT_EQ(script->hoursleft, 23);
    ASSERT_EQ(g.run("call ChristmasCountdownScript goHome\nframes 1"), "");
    EXPECT_EQ(g.game->activeSceneName(), "main");
}
