// The pointer overlays: asked before the UI and the GUI pass, highest layer
// first; the first that takes the pointer keeps it from everything behind,
// except its own controls.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "app/TouchGoMainMenuCS.h"
#include "platform/Component.h"
#include "platform/PointerOverlay.h"

namespace hv {
namespace {

struct Panel : PointerOverlay {
    std::string name;
    std::vector<std::string>* asked = nullptr;
    bool shown = true;
    int cancelled = 0;
    Ref<GameObject> own;
    explicit Panel(std::string n, std::vector<std::string>* log = nullptr) : name(std::move(n)), asked(log) {}
    bool takePointer(const PointerFrame& p) override {
        if (asked && (p.down || p.up)) asked->push_back(name);
        return shown && (p.down || p.held || p.up);
    }
    void pointerCancelled() override { ++cancelled; }
    GameObject* ownControls() const override { return own.get(); }
};

TEST(PointerOverlay, AShownPanelKeepsPressesFromTheUIAndTheGuiBehindIt) {
    test::TestGame g;
    g.start();
    Panel panel("modal");
    panel.addPointerOverlay();
    ASSERT_EQ(g.run("tap-object CountdownButton\nframes 1"), "");
    EXPECT_EQ(g.game->activeSceneName(), "main");

    // The quit prompt's GUI buttons are behind it too.
    auto* prompt = g.component<TouchGoMainMenuCS>("App");
    ASSERT_EQ(g.run("key down escape\nframes 1\nkey up escape\nframes 1"), "");
    ASSERT_EQ(prompt->gamestate, prompt->GAME_STATE_AREYOUSURE);
    ASSERT_EQ(g.run("touch began 540 1024\nframes 1"), "");  // on Yes
    EXPECT_TRUE(PointerOverlays::pointerTaken());
    ASSERT_EQ(g.run("touch ended 540 1024\nframes 1"), "");
    EXPECT_FALSE(g.game->quitRequested());

    // Hidden, it lets the same taps through to the prompt, itself a modal panel.
    panel.shown = false;
    ASSERT_EQ(g.run("tap 540 1024"), "");
    EXPECT_EQ(g.game->pointer().takenBy(), static_cast<PointerOverlay*>(prompt));
    EXPECT_TRUE(g.game->quitRequested());
}

TEST(PointerOverlay, ItsOwnControlsStillAnswerAndNothingElse) {
    test::TestGame g;
    g.start();
    Panel panel("modal");
    panel.own = g.find("Canvas/HomePanel/TreeButton");
    ASSERT_TRUE(panel.own);
    panel.addPointerOverlay();
    ASSERT_EQ(g.run("tap-object CountdownButton\nframes 1"), "");
    EXPECT_EQ(g.game->activeSceneName(), "main");
    ASSERT_EQ(g.run("tap-object TreeButton\nframes 1"), "");
    EXPECT_EQ(g.game->activeSceneName(), "tree");
}

TEST(PointerOverlay, AskedTopLayerFirstLatestFirstUntilOneTakesIt) {
    test::TestGame g;
    g.start();
    std::vector<std::string> asked;
    Panel low("low", &asked), later("later", &asked), top("top", &asked);
    for (Panel* p : {&low, &later, &top}) p->shown = false;
    low.addPointerOverlay();
    later.addPointerOverlay();
    top.addPointerOverlay(PointerOverlay::kModalLayer + 5);
    auto tapAsks = [&] {
        asked.clear();
        EXPECT_EQ(g.run("touch began 10 10\nframes 1"), "");
        auto got = asked;
        EXPECT_EQ(g.run("touch ended 10 10\nframes 1"), "");
        return got;
    };
    EXPECT_EQ(tapAsks(), (std::vector<std::string>{"top", "later", "low"}));

    later.shown = true;  // takes it: the one below is told instead of asked
    EXPECT_EQ(tapAsks(), (std::vector<std::string>{"top", "later"}));
    EXPECT_GT(low.cancelled, 0);

    later.shown = false;
    low.addPointerOverlay();  // added again: on top of its layer
    EXPECT_EQ(tapAsks(), (std::vector<std::string>{"top", "low", "later"}));

    top.removePointerOverlay();
    {
        Panel gone("gone", &asked);
        gone.shown = false;
        gone.addPointerOverlay(50);
    }  // destroyed: out of the list
    EXPECT_EQ(tapAsks(), (std::vector<std::string>{"low", "later"}));
}

// A modal panel as game code would write it: a component that joins the
// overlays when it wakes.
struct ModalPanel : Component, PointerOverlay {
    void awake() override { addPointerOverlay(); }
    bool takePointer(const PointerFrame&) override { return true; }
};

TEST(PointerOverlay, APanelComponentTakesThePointerOnlyWhileShown) {
    test::TestGame g;
    g.start();
    GameObject* holder = g.find("Canvas/HomePanel/TreeButton");
    holder->addComponent(std::make_unique<ModalPanel>());
    auto* panel = holder->getComponent<ModalPanel>();
    struct Case {
        bool active, enabled, taken;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (auto& c : cases) {
        holder->setActive(c.active);
        panel->setEnabled(c.enabled);
        ASSERT_EQ(g.run("touch began 10 10\nframes 1"), "");
        EXPECT_EQ(PointerOverlays::pointerTaken(), c.taken) << c.active << c.enabled;
        ASSERT_EQ(g.run("touch ended 10 10\nframes 1"), "");
    }
    holder->setActive(true);
    panel->setEnabled(true);
    g.game->destroyObject(holder);  // gone with its object
    g.frames(1);
    ASSERT_EQ(g.run("touch began 10 10\nframes 1"), "");
    EXPECT_FALSE(PointerOverlays::pointerTaken());
}

TEST(PointerOverlay, AnOverlayMayOutliveItsGame) {
    Panel survivor("survivor");
    {
        test::TestGame g;
        g.start();
        survivor.addPointerOverlay();
        g.frames(1);
    }
    EXPECT_TRUE(survivor.list.expired());
    survivor.removePointerOverlay();  // nothing to leave, nothing touched
}

}  // namespace
}  // namespace hv
