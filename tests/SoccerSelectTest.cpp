// The soccer character select: stepping through the kickers, the locked
// kickers' info panel, unlocks read from the store, and its buttons.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "engine/services/DesktopRequests.h"
#include "games/soccer/CharacterSelect.h"
#include "platform/Store.h"
#include "platform/UI.h"

using namespace hv;

namespace {

// Starting the game in the constructor leaves a gap before open(): a test puts its Store values
// there, and the scene reads them when it starts. With an empty dataDir each Select gets a fresh
// data folder.
struct Select {
    test::TestGame g;
    explicit Select(std::string dataDir = "") : g("2026-12-23T10:00:00", 1, std::move(dataDir)) { g.start(); }
    // ASSERT_EQ needs a function returning void. On failure it leaves only this helper, and the
    // calling test goes on.
    void open() { ASSERT_EQ(g.run("load SoccerCharacterSelect"), ""); }
    // Looked up again on each call, so it gives the component of the scene as now loaded; call
    // open() first, since the pointer is used without a null test.
    CharacterSelect& select() { return *g.component<CharacterSelect>("Select"); }
    // Read through shared() and not through an object of the scene, so it also works once
    // SoccerGamePlay is running.
    int chosen() { return CharacterSelect::shared().characterSelected; }
    // The path must name an object of the running scene, hidden or not, because the result of find
    // is used without a null test.
    bool shown(const std::string& path) { return g.find(path)->activeInHierarchy(); }
    std::string text(const std::string& path) { return g.find(path)->ui()->text; }
    // Which kicker figure is shown, -1 for none or more than one.
    int figure() {
        // The count tells a single figure from several: with figures 0 and 2 both shown, seen ends
        // at 2 but count is 2, so the result is -1.
        int seen = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (shown("SoccerKicker" + std::to_string(i))) seen = i, ++count;
        return count == 1 ? seen : -1;
    }
    // The checks read the new kicker straight after this press; presses that change the scene are
    // followed by a frame instead.
    void next() { ASSERT_EQ(g.run("press NextButton"), ""); }
};

// Compared as a whole with the panel's text, so line breaks count, and so does the comma in the
// 1,000 below.
const char* const kLocked1 = "Abilities:\nGood Dodger\n\nTo unlock:\nWin 300 gifts";
const char* const kLocked2 = "Abilities:\nGood Dodger\nAccurate Shooter\n\nTo unlock:\nWin 1,000 gifts";

}  // namespace

TEST(SoccerSelect, FirstStartStepsThroughLockedKickersAndWrapsToKickerZero) {
    Select s;
    s.open();
    EXPECT_EQ(s.chosen(), 0);
    EXPECT_EQ(s.figure(), 0);
    EXPECT_TRUE(s.shown("Canvas/PlayButton"));
    EXPECT_FALSE(s.shown("Canvas/Info"));
    // No stored "giftsWon": the scene's own text stays.
    EXPECT_EQ(s.text("Canvas/GiftsBadge/GiftsText"), "No gifts yet");
    EXPECT_EQ(s.select().giftsWon, 0);

    // One step more than there are kickers: the third press wraps from 2 to 0, and the fourth
    // shows that stepping goes on normally after the wrap.
    struct Step {
        int kicker;
        bool play;
        // Null for an unlocked kicker, whose panel is hidden and has no text to compare.
        const char* info;
    } steps[] = {{1, false, kLocked1}, {2, false, kLocked2}, {0, true, nullptr}, {1, false, kLocked1}};
    for (auto& st : steps) {
        s.next();
        EXPECT_EQ(s.chosen(), st.kicker);
        EXPECT_EQ(s.figure(), st.kicker);
        EXPECT_EQ(s.shown("Canvas/PlayButton"), st.play) << st.kicker;
        // The panel and the play button exclude each other, so one flag per step covers both.
        EXPECT_EQ(s.shown("Canvas/Info"), !st.play) << st.kicker;
        if (st.info) {
            EXPECT_EQ(s.text("Canvas/Info/InfoText"), st.info);
        }
    }
    // A locked kicker cannot be started, not even by a stray call.
    ASSERT_EQ(s.g.run("call CharacterSelect _Play\nframes 1"), "");
    // A requested scene load is carried out in a frame, so the frame run above gives a wrongly
    // accepted start the time to show.
    EXPECT_EQ(s.g.game->activeSceneName(), "SoccerCharacterSelect");
}

TEST(SoccerSelect, StoredUnlocksAndGiftsShowAtSceneStart) {
    Select s;
    Store::setInt("giftsWon", 1234);
    // The key ends in the kicker's index. Kicker 1 gets no entry and keeps the scene's 0, which
    // gives {1, 0, 1} below.
    Store::setInt("unlockedCharacters2", 1);
    s.open();
    EXPECT_EQ(s.text("Canvas/GiftsBadge/GiftsText"), "Gifts: 1234");
    EXPECT_EQ(s.select().unlockedCharacters, (std::vector<int32_t>{1, 0, 1}));
    s.next();
    EXPECT_FALSE(s.shown("Canvas/PlayButton"));  // kicker 1 is still locked
    s.next();
    EXPECT_EQ(s.chosen(), 2);
    EXPECT_TRUE(s.shown("Canvas/PlayButton"));
    EXPECT_FALSE(s.shown("Canvas/Info"));
    // A stored 0 for kicker 0 overrides the scene's 1 as well.
    Store::setInt("unlockedCharacters0", 0);
    // The store is read at scene start only, so the scene is loaded again to pick up the changed
    // value.
    s.open();
    EXPECT_EQ(s.select().unlockedCharacters[0], 0);
}

TEST(SoccerSelect, PlayStartsTheChosenKickerAndComingBackShowsKickerZero) {
    Select s;
    Store::setInt("unlockedCharacters2", 1);
    s.open();
    // Two presses are needed to reach kicker 2, passing kicker 1, which is still locked.
    s.next();
    s.next();
    ASSERT_EQ(s.g.run("press PlayButton\nframes 1"), "");
    ASSERT_EQ(s.g.game->activeSceneName(), "SoccerGamePlay");
    // The choice has to survive the scene change, because the game scene shows its kicker by it.
    EXPECT_EQ(s.chosen(), 2);
    EXPECT_TRUE(s.shown("SoccerKicker2"));
    EXPECT_FALSE(s.shown("SoccerKicker0"));
    EXPECT_FALSE(s.shown("SoccerKicker1"));

    ASSERT_EQ(s.g.run("press MenuButton\nframes 1"), "");
    ASSERT_EQ(s.g.game->activeSceneName(), "SoccerCharacterSelect");
    // Entering the select scene sets the choice back to 0, although kicker 2 was just played.
    EXPECT_EQ(s.chosen(), 0);
    EXPECT_EQ(s.figure(), 0);
    EXPECT_TRUE(s.shown("Canvas/PlayButton"));
    // A second start proves that the game scene follows the new choice and does not keep kicker 2
    // from the round before.
    ASSERT_EQ(s.g.run("press PlayButton\nframes 1"), "");
    EXPECT_EQ(s.chosen(), 0);
    EXPECT_TRUE(s.shown("SoccerKicker0"));
    EXPECT_FALSE(s.shown("SoccerKicker2"));
}

TEST(SoccerSelect, AKickerUnlockedInTheGameShowsUnlockedNextTime) {
    Select s;
    // One short of the 300 gifts that kicker 1 asks for, so a single goal unlocks it.
    Store::setInt("giftsWon", 299);
    s.open();
    ASSERT_EQ(s.g.run("press PlayButton\nframes 1"), "");
    ASSERT_EQ(s.g.game->activeSceneName(), "SoccerGamePlay");
    GameObject* ball = s.g.find("SoccerBall");
    GameObject* net = s.g.find("SoccerGoal/GoalPost");
    ASSERT_TRUE(ball && net);
    // Calls the collision handlers directly, so the goal does not depend on aiming a shot or on
    // physics.
    for (auto& c : ball->components()) c->onCollisionEnter(*net);  // a goal
    // The unlock is in the store before the scene is left; the select scene finds it there when it
    // starts again.
    EXPECT_EQ(Store::getInt("unlockedCharacters1"), 1);
    ASSERT_EQ(s.g.run("press MenuButton\nframes 1\npress NextButton"), "");
    EXPECT_EQ(s.chosen(), 1);
    EXPECT_TRUE(s.shown("Canvas/PlayButton"));
    EXPECT_FALSE(s.shown("Canvas/Info"));
}

TEST(SoccerSelect, NavigationShareLinkSocialScreensAndQuitPrompt) {
    struct Case {
        const char* button;
        const char* scene;
    } nav[] = {{"HomeButton", "main"}, {"BackButton", "northpolemenu"}};
    for (auto& c : nav) {
        // A new game for each button, since a press leaves the select scene.
        Select s;
        s.open();
        ASSERT_EQ(s.g.run(std::string("press ") + c.button + "\nframes 1"), "");
        EXPECT_EQ(s.g.game->activeSceneName(), c.scene);
    }

    Select s;
    s.open();
    ASSERT_EQ(s.g.run("key down escape\nframes 1\nkey up escape\nframes 2"), "");
    EXPECT_EQ(s.g.game->activeSceneName(), "SoccerCharacterSelect");  // the back key does nothing here
    s.g.dump();                                                       // empties the lists of what happened
    ASSERT_EQ(s.g.run("press ShareButton\npress LikeUsButton"), "");
    auto intents = s.g.dump()["intents"];
    // Checked first, because the lines below index both entries; the order is that of the presses.
    ASSERT_EQ(intents.size(), 2u) << intents;
    EXPECT_EQ(intents[0]["action"], "android.intent.action.SEND");
    EXPECT_EQ(intents[0]["type"], "text/plain");
    EXPECT_EQ(intents[0]["extras"]["android.intent.extra.SUBJECT"], "Pinewhirl");
    EXPECT_EQ(intents[0]["extras"]["android.intent.extra.TEXT"],
              "Checkout this cool penalty shootout with Santa and win gifts. https://hollyvane.example/pinewhirl");
    EXPECT_EQ(intents[1]["data"], "https://hollyvane.example/pinewhirl");

    ASSERT_EQ(s.g.run("press LeaderboardButton\npress AchievementButton"), "");
    // On the desktop these two buttons are recorded as requests, in the order pressed, and the
    // player gets a notice.
    EXPECT_EQ(desktopRequests().socialScreens, (std::vector<std::string>{"leaderboard", "achievements"}));
    // Looks for one word only, so the rest of the notice can be reworded freely.
    EXPECT_NE(desktopRequests().notice.find("phone"), std::string::npos);

    EXPECT_FALSE(s.shown("Canvas/QuitPrompt"));
    ASSERT_EQ(s.g.run("press QuitButton"), "");
    EXPECT_TRUE(s.shown("Canvas/QuitPrompt"));
    ASSERT_EQ(s.g.run("press NoButton"), "");
    EXPECT_FALSE(s.shown("Canvas/QuitPrompt"));
    // Answering no must close the prompt without leaving a quit request behind.
    EXPECT_FALSE(s.g.game->quitRequested());
    ASSERT_EQ(s.g.run("press QuitButton\npress YesButton"), "");
    // Quitting is only a flag on the game, so the test can still read it after the press.
    EXPECT_TRUE(s.g.game->quitRequested());
}
