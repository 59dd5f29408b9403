// Modal panels: while one is shown, a tap behind it reaches nothing (no
// retained control, no component reading touches or the mouse), and once it
// is gone the same tap acts again.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "platform/Component.h"
#include "platform/Input.h"

namespace hv {
namespace {

// A component that reads the pointer itself, as the drag and swipe code does.
struct TouchProbe : Component {
    int seen = 0;
    void update() override { seen += Input::touchCount() > 0 || Input::getMouseButton(0) || Input::getMouseButtonUp(0); }
};

// What a tap can change: the scene, and the sounds it played (a click).
std::string effect(test::TestGame& g) {
    auto d = g.dump();  // also drains the sounds played so far
    return d["scene"].get<std::string>() + ", sounds " + std::to_string(d["sounds"].size());
}

TEST(ModalPanels, ATapBehindAShownPanelDoesNothingAndAfterItActs) {
    struct Case {
        const char* scene;
        const char* panel;   // shown and hidden by the test; null: the quit prompt, by the back key
        const char* behind;  // a control outside the panel's own that acts on a tap
    } cases[] = {
        {"main", nullptr, "Canvas/HomePanel/CountdownButton"},
        {"packingGiftsScene", "Canvas/PausePanel", "Canvas/PauseButton"},
        {"packingGiftsScene", "Canvas/LevelUnlockedPanel", "Canvas/PauseButton"},
        {"wrappingGiftsScene", "Canvas/GameOverPanel", "Canvas/PauseButton"},
        {"craneScene", "Canvas/GameOverPanel", "Canvas/DropButton"},
        {"craneScene", "Canvas/LevelUnlockedPanel", "Canvas/DropButton"},
        {"danceScene", "Canvas/PausePanel", "Canvas/TopLeftButton"},
        {"danceScene", "Canvas/PlayMoreGamePanel", "Canvas/TopLeftButton"},
        {"SoccerGamePlay", "Canvas/QuitPrompt", "Canvas/MenuButton"},
        {"SoccerCharacterSelect", "Canvas/QuitPrompt", "Canvas/HomeButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + (c.panel ? c.panel : "quit prompt"));
        test::TestGame g;
        g.start();
        ASSERT_EQ(g.run(std::string("load ") + c.scene + "\nframes 5"), "");
        GameObject* panel = c.panel ? g.find(c.panel) : nullptr;
        if (c.panel) {
            ASSERT_TRUE(panel);
            panel->setActive(true);
            ASSERT_EQ(g.run("frames 1"), "");
        } else {
            ASSERT_EQ(g.run("key down escape\nframes 1\nkey up escape\nframes 1"), "");
        }
        GameObject* behind = g.find(c.behind);
        ASSERT_TRUE(behind && behind->activeInHierarchy());
        auto* probe = static_cast<TouchProbe*>(g.game->scene().roots.front()->addComponent(std::make_unique<TouchProbe>()));
        ASSERT_EQ(g.run("frames 1"), "");
        g.dump();  // drains the sounds of the start

        std::string still = effect(g);
        ASSERT_EQ(still, std::string(c.scene) + ", sounds 0");  // nothing playing by itself: a click would show
        ASSERT_EQ(g.run(std::string("tap-object ") + c.behind + "\nframes 2"), "");
        EXPECT_EQ(effect(g), still);
        EXPECT_EQ(probe->seen, 0);

        if (c.panel)
            panel->setActive(false);
        else
            ASSERT_EQ(g.run("gui No"), "");
        ASSERT_EQ(g.run("frames 1"), "");
        ASSERT_EQ(effect(g), still);
        ASSERT_EQ(g.run(std::string("tap-object ") + c.behind + "\nframes 2"), "");
        EXPECT_NE(effect(g), still) << "the tap acts once the panel is gone";
        if (g.game->activeSceneName() == c.scene) {
            EXPECT_GT(probe->seen, 0);
        }
    }
}

TEST(ModalPanels, OnlyThePanelsOwnControlsAnswerAndAScriptedPressBehindItDoesNothing) {
    test::TestGame g;
    g.start();
    ASSERT_EQ(g.run("load packingGiftsScene\nseconds 6\npress PauseButton\nframes 20"), "");
    ASSERT_TRUE(g.find("Canvas/PausePanel")->activeInHierarchy());
    GameObject* pause = g.find("Canvas/PauseButton");
    pause->setActive(true);  // hidden while paused; shown here to have something behind
    ASSERT_EQ(g.run("press PauseButton\nframes 1"), "");
    EXPECT_TRUE(g.find("Canvas/PausePanel")->activeInHierarchy()) << "still paused";
    ASSERT_EQ(g.run("tap-object ContinueButton\nseconds 0.5"), "");
    EXPECT_FALSE(g.find("Canvas/PausePanel")->activeInHierarchy()) << "the panel's own button answered";
}

}  // namespace
}  // namespace hv
