// The home screen, the quit prompt and the screen logger, driven headless.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "app/ScreenLoggerScript.h"
#include "app/TouchGoMainMenuCS.h"

using namespace hv;

// Drives the app's own scenes through short text commands such as press, tap, key, gui and frames,
// then checks the active scene, the prompt's state or the dumped output. run() gives an empty
// string when every command worked, so the ASSERT on it stops a test at the first command that
// failed. Scene changes asked for by a button arrive with the next frame, which is why those
// scripts end in "frames 1". A new game starts on the home scene "main".
TEST(HomeScreen, TrackControlChoosesTheMapByDaysLeft) {
    struct Case {
        const char* clock;
        const char* scene;
    } cases[] = {
        {"2026-12-22T23:59:58", "northpole"},
        {"2026-12-23T00:00:00", "one"},
        {"2026-12-25T22:00:00", "one"},
        {"2026-12-26T00:00:01", "northpole"},
    };
    // The rows sit close to both ends of the period that opens "one": it begins at midnight on 23
    // December and is over one second into the 26th.
    for (auto& c : cases) {
        test::TestGame g(c.clock);
        g.start();
        ASSERT_EQ(g.run("press TrackSantaButton\nframes 1"), "");
        EXPECT_EQ(g.game->activeSceneName(), c.scene) << c.clock;
    }
}

TEST(HomeScreen, ControlsOpenTheirScenes) {
    struct Case {
        const char* button;
        const char* scene;
    } cases[] = {
        {"TreeButton", "tree"}, {"CountdownButton", "countdown"}, {"IglooButton", "popigloo"}, {"NorthPoleButton", "northpolemenu"}};
    for (auto& c : cases) {
        // Each press leaves the home scene, so every button needs a new game.
        test::TestGame g;
        g.start();
        ASSERT_EQ(g.run(std::string("press ") + c.button + "\nframes 1"), "");
        EXPECT_EQ(g.game->activeSceneName(), c.scene);
    }
}

TEST(HomeScreen, PrivacyPanelOpensAndClosesTwice) {
    test::TestGame g;
    g.start();
    GameObject* home = g.find("Canvas/HomePanel");
    GameObject* privacy = g.find("Canvas/PrivacyPanel");
    EXPECT_FALSE(privacy->activeSelf());  // hidden at scene start
    // The second round shows that closing restores what opening needs. Both flags are checked
    // right after the press, without a frame in between.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(g.run("press PrivacyButton"), "");
        EXPECT_TRUE(privacy->activeSelf());
        EXPECT_FALSE(home->activeSelf());
        ASSERT_EQ(g.run("press ClosePrivacyButton"), "");
    }
    EXPECT_TRUE(home->activeSelf());
    EXPECT_FALSE(privacy->activeSelf());
}

// The box is 80% of the width (864 of 1080), centred both ways: (1920 - 432) / 2 = 744. The
// buttons are centred in it, and Yes ends at 831 + 129 = 960, 32 above No. The y values count from
// the top.
TEST(QuitPrompt, LayoutOnAPhoneScreen) {
    auto L = TouchGoMainMenuCS::layout(1080, 1920);
    struct Case {
        Rect got, want;
    } cases[] = {{L.box, {108, 744, 864, 432}}, {L.yes, {216, 831, 648, 129}}, {L.no, {216, 992, 648, 129}}};
    for (auto& c : cases) {
        EXPECT_EQ(c.got.x, c.want.x);
        EXPECT_EQ(c.got.y, c.want.y);
        EXPECT_EQ(c.got.width, c.want.width);
        EXPECT_EQ(c.got.height, c.want.height);
    }
}

TEST(QuitPrompt, BackKeyTogglesNoClosesYesQuits) {
    test::TestGame g;
    g.start();
    auto* prompt = g.component<TouchGoMainMenuCS>("App");
    // The key has to be released as well, with a frame for each half. A key that stays held goes
    // down only once, so a second press would not be seen.
    auto back = "key down escape\nframes 1\nkey up escape\nframes 1\n";
    ASSERT_EQ(g.run(back), "");
    EXPECT_EQ(prompt->gamestate, prompt->GAME_STATE_AREYOUSURE);
    auto gui = g.dump()["gui"];
    // Box, Yes and No. Entry 0 carries the question, so the box is drawn first.
    ASSERT_EQ(gui.size(), 3u);
    EXPECT_EQ(gui[0]["text"], "<size=1>Are you sure you want to quit?</size>");
    ASSERT_EQ(g.run(back), "");
    EXPECT_EQ(prompt->gamestate, prompt->GAME_STATE_NORMAL);
    EXPECT_TRUE(g.dump()["gui"].empty());

    ASSERT_EQ(g.run(back), "");
    ASSERT_EQ(g.run("gui No"), "");
    EXPECT_EQ(prompt->gamestate, prompt->GAME_STATE_NORMAL);
    EXPECT_FALSE(g.game->quitRequested());

    // The prompt lies above the home controls: a tap on No reaches no button underneath.
    ASSERT_EQ(g.run(back), "");
    Rect no = TouchGoMainMenuCS::layout(1080, 1920).no;
    GameObject* under = g.find("Canvas/HomePanel/TreeButton");
    Rect tree = under->ui()->screenRect();
    // The centre is (216 + 324, 992 + 64.5) = (540, 1056.5) from the top, and 1920 - 1056.5 =
    // 863.5 in screen space, where y counts from the bottom.
    Vec2 target(no.x + no.width / 2, 1920 - (no.y + no.height / 2));  // No's centre in screen space
    under->ui()->rect.offset += target - tree.center();               // move the tree button under it
    ASSERT_EQ(g.run("tap " + std::to_string(target.x) + " " + std::to_string(target.y)), "");
    EXPECT_EQ(prompt->gamestate, prompt->GAME_STATE_NORMAL);
    // A scene change asked for by the tree button would only show after a frame, so the check of
    // the scene has to wait for one.
    ASSERT_EQ(g.run("frames 1"), "");
    EXPECT_EQ(g.game->activeSceneName(), "main");

    // The prompt's Yes answered with a real tap at its place (GUI y is from the top).
    ASSERT_EQ(g.run(back), "");
    ASSERT_EQ(g.run("tap 540 1024"), "");  // 1920 - 896: inside Yes at (216, 831) 648 x 129
    EXPECT_TRUE(g.game->quitRequested());
}

TEST(ScreenLogger, ScreenNamesByScene) {
    struct Case {
        const char* scene;
        const char* screen;
    } cases[] = {{"main", "Main Menu Screen"},
                 {"one", "Map Screen"},
                 {"countdown", "Countdown Screen"},
                 {"popigloo", "Igloo Screen"},
                 {"northpole", "North Pole Map"},
                 {"northpolemenu", "North Pole Menu"},
                 {"SoccerCharacterSelect", "Soccer Menu"},
                 {"SoccerGamePlay", "Soccer Game"},
                 {"tree", "tree"},
                 {"Main", "Main"}};
    // The last two rows have no screen name of their own and come back unchanged. "Main" is one of
    // them, so the match is case sensitive.
    for (auto& c : cases) {
        EXPECT_EQ(ScreenLoggerScript::screenName(c.scene), c.screen);
    }

    test::TestGame g;
    g.start();
    auto first = g.dump()["analytics"];
    // Starting on the home scene logs exactly one event.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["screen_name"], "Main Menu Screen");
}

TEST(Scenes, EverySceneOfTheListLoads) {
    test::TestGame g;
    g.start();
    // The scenes load one after another in the same game, so each also has to give way to the
    // next. Unlike a button press, "load" has already switched the scene when it returns.
    for (auto& name : g.game->sceneList()) {
        ASSERT_EQ(g.run("load " + name), "") << name;
        EXPECT_EQ(g.game->activeSceneName(), name);
    }
    // An empty list would pass the loop unchecked, so the count is fixed here and changes whenever
    // a scene is added or removed.
    ASSERT_EQ(g.game->sceneList().size(), 16u);
    EXPECT_EQ(g.game->sceneList()[0], "main");
}
