// The back key belongs to the scene it was pressed in: a key still held when
// the next scene starts must be released and pressed again before that scene
// acts on it.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "app/TouchGoMainMenuCS.h"
#include "platform/Input.h"

using namespace hv;

namespace {

enum class Answer { Hub, Quits, QuitPrompt, Home, Nothing };

struct Case {
    const char* scene;
    Answer answer;  // what a fresh press does there
};

const Case kBackKeyScenes[] = {
    {"packingGiftsScene", Answer::Hub},
    {"wrappingGiftsScene", Answer::Hub},
    {"santaSackScene", Answer::Hub},
    {"craneScene", Answer::Hub},
    {"runningReindeerScene", Answer::Nothing},
    {"menuScene", Answer::Quits},
    {"main", Answer::QuitPrompt},
    {"countdown", Answer::Home},
    {"popigloo", Answer::Home},
};

bool promptOpen(test::TestGame& g) {
    auto* p = g.component<TouchGoMainMenuCS>("App");
    return p && p->gamestate == p->GAME_STATE_AREYOUSURE;
}

// Whether the scene did what its back key does.
bool answered(test::TestGame& g, const Case& c) {
    switch (c.answer) {
        case Answer::Hub: return g.game->activeSceneName() == "menuScene";
        case Answer::Quits: return g.game->quitRequested();
        case Answer::QuitPrompt: return promptOpen(g);
        case Answer::Home: return g.game->activeSceneName() == "main";
        case Answer::Nothing: return false;
    }
    return false;
}

}  // namespace

TEST(BackKey, AKeyHeldIntoASceneIsIgnoredUntilPressedAgain) {
    for (const Case& c : kBackKeyScenes) {
        SCOPED_TRACE(c.scene);
        test::TestGame g;
        g.start();
        // The key goes down in the frame the scene starts and stays down,
        // as a press that left the scene before it would.
        ASSERT_EQ(g.run("key down escape\nload " + std::string(c.scene) + "\nframes 20"), "");
        EXPECT_EQ(g.game->activeSceneName(), c.scene);
        EXPECT_FALSE(g.game->quitRequested());
        EXPECT_FALSE(promptOpen(g));
        EXPECT_FALSE(Input::getKey(Key::Escape));
        // Its release is nothing either; a fresh press is the scene's.
        ASSERT_EQ(g.run("key up escape\nframes 2"), "");
        EXPECT_EQ(g.game->activeSceneName(), c.scene);
        ASSERT_EQ(g.run("key down escape\nframes 2"), "");
        EXPECT_EQ(answered(g, c), c.answer != Answer::Nothing);
        if (c.answer == Answer::Nothing) {
            EXPECT_EQ(g.game->activeSceneName(), c.scene);
            EXPECT_TRUE(Input::getKey(Key::Escape)) << "a fresh press is seen";
        }
    }
}

TEST(BackKey, APressInAWorkshopGameLandsInTheHubWithoutQuitting) {
    for (const char* scene : {"packingGiftsScene", "wrappingGiftsScene", "santaSackScene", "craneScene"}) {
        SCOPED_TRACE(scene);
        test::TestGame g;
        g.start();
        // A press of several frames, as a person's press of Escape lasts.
        ASSERT_EQ(g.run("load " + std::string(scene) + "\nframes 3\nkey down escape\nframes 6\nkey up escape\nframes 2"), "");
        EXPECT_FALSE(g.game->quitRequested());
        EXPECT_EQ(g.game->activeSceneName(), "menuScene");
        // The next press in the hub is its own: it saves and quits.
        ASSERT_EQ(g.run("key down escape\nframes 1"), "");
        EXPECT_TRUE(g.game->quitRequested());
    }
}
