// The North Pole games menu: picking through the camera ray, the game card,
// the play and wrap controls, the pulsing village lights, and the round trips
// between the home screen and the village, tree and igloo scenes.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestGame.h"
#include "app/ObjectClicker.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/Time.h"
#include "platform/UI.h"

using namespace hv;

namespace {

// The order is that of the clicker's clickables slots, which the first test checks by index. It is
// not the order of the scene ids: Football sits in slot 4 but has id 5, and Igloos sits in slot 5
// with id 4.
const char* const kPickables[] = {"House1", "House2", "House3", "Reindeers", "Football", "Igloos"};

// Each Menu starts its own game and loads the village, so nothing carries over between two of
// them. The load is checked with EXPECT because an ASSERT cannot return out of a constructor;
// after a failed load the test body still runs.
struct Menu {
    test::TestGame g;
    Menu() {
        g.start();
        EXPECT_EQ(g.run("load northpolemenu"), "");
    }
    ObjectClicker& clicker() { return *g.component<ObjectClicker>("Main Camera"); }
    // This one also counts an object as hidden when a parent is switched off, while spotLit looks
    // at the light's own switch alone.
    bool shown(const char* path) { return g.find(path)->activeInHierarchy(); }
    bool spotLit(const char* pickable) { return g.find(std::string(pickable) + "/Spot Light")->activeSelf(); }
    int litCount() {
        int n = 0;
        for (auto* p : kPickables) n += spotLit(p);
        return n;
    }
    // The depth is dropped; what remains is the point that under() and tapAt() take.
    Vec2 screenOf(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The object the camera ray through a screen point meets first.
    std::string under(Vec2 p) {
        // Only colliders are asked here, so a control drawn over the point does not change the
        // answer. Tests that care about controls ask UI::raycastAll as well.
        RaycastHit hit;
        if (!Physics::raycast(Camera::main()->screenPointToRay(p), hit) || !hit.object) return "";
        return hit.object->name();
    }
    void tapAt(Vec2 p) {
        // Both phases of the touch are handed over before any frame runs. The two frames after
        // them let the game act on the tap before the caller checks the result.
        g.game->input().touch(0, TouchPhase::Began, p);
        g.game->input().touch(0, TouchPhase::Ended, p);
        g.frames(2);
    }
};

}  // namespace

TEST(NorthPoleMenu, OpensWithTheCardHiddenPortraitAndNormalTime) {
    test::TestGame g;
    g.start();
    Time::setTimeScale(0);  // as a paused workshop game leaves it
    ASSERT_EQ(g.run("load northpolemenu"), "");
    auto& c = *g.component<ObjectClicker>("Main Camera");
    // Ids start at 0 for House1, so -1 is what tells "nothing picked" from a real choice.
    EXPECT_EQ(c.destinationSceneID, -1);
    EXPECT_FALSE(g.find("Canvas/GameCard")->activeSelf());
    EXPECT_TRUE(g.find("Canvas/Hint")->activeSelf());
    // The slots count from 0 and the light names from 1: slot 0 holds GlowLight1 and slot 5 holds
    // GlowLight6. The ASSERTs stop the test before an empty slot is dereferenced.
    for (size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(c.clickables[i]) << i;
        EXPECT_EQ(c.clickables[i]->name(), kPickables[i]);
        ASSERT_TRUE(c.glowlights[i] && c.glowlights[i]->light()) << i;
        EXPECT_EQ(c.glowlights[i]->name(), "GlowLight" + std::to_string(i + 1));
        EXPECT_FALSE(g.find(std::string(kPickables[i]) + "/Spot Light")->activeSelf());
    }
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(g.dump()["orientation"], "portrait");
}

TEST(NorthPoleMenu, PickingTableAndPlay) {
    struct Case {
        const char* object;
        const char* title;
        const char* picture;
        int id;
        const char* scene;
    } cases[] = {
        {"House1", "Pack Gifts", "gift", 0, "packingGiftsScene"},
        {"House2", "Load Sledge", "sledge", 1, "craneScene"},
        {"House3", "Fill Gifts in Sacks", "sack", 2, "santaSackScene"},
        {"Reindeers", "Feed Reindeer", "reindeer", 3, "runningReindeerScene"},
        {"Igloos", "Play Santa Igloo", "igloo", 4, "popigloo"},
        {"Football", "Santa Soccer", "goalkeeper", 5, "SoccerCharacterSelect"},
    };
    // Playing leaves the village, so each row needs a fresh menu.
    for (auto& c : cases) {
        Menu m;
        ASSERT_EQ(m.g.run(std::string("tap-object ") + c.object), "");
        EXPECT_EQ(m.clicker().destinationSceneID, c.id) << c.object;
        EXPECT_EQ(m.g.find("Canvas/GameCard/CardTitle")->ui()->text, c.title);
        auto pic = m.g.find("Canvas/GameCard/CardPicture")->ui()->picture;
        ASSERT_TRUE(pic) << c.object;
        EXPECT_EQ(pic->name, c.picture);
        EXPECT_TRUE(m.shown("Canvas/GameCard"));
        EXPECT_FALSE(m.shown("Canvas/Hint"));
        EXPECT_TRUE(m.spotLit(c.object));
        // Together with the line before, this proves that the other five spotlights are dark.
        EXPECT_EQ(m.litCount(), 1);
        // A real tap on the card's play control, not a scripted press.
        ASSERT_EQ(m.g.run("tap-object PlayButton\nframes 1"), "");
        EXPECT_EQ(m.g.game->activeSceneName(), c.scene) << c.object;
    }
}

TEST(NorthPoleMenu, CardPictureAlsoPlays) {
    Menu m;
    ASSERT_EQ(m.g.run("tap-object House3\ntap-object CardPicture\nframes 1"), "");
    EXPECT_EQ(m.g.game->activeSceneName(), "santaSackScene");
}

TEST(NorthPoleMenu, OnlyTheLastTappedSpotlightIsLit) {
    Menu m;
    // House1 comes round again at the end, so a spotlight that was put out must also be able to
    // come back on.
    for (const char* name : {"House1", "House2", "Reindeers", "House3", "Football", "Igloos", "House1"}) {
        ASSERT_EQ(m.g.run(std::string("tap-object ") + name), "");
        EXPECT_TRUE(m.spotLit(name)) << name;
        EXPECT_EQ(m.litCount(), 1) << name;
    }
}

TEST(NorthPoleMenu, TapOnAControlOverAHouseDoesNotPickIt) {
    Menu m;
    ASSERT_EQ(m.g.run("tap-object House1"), "");
    // House1 has id 0 and House2 has id 1, so a tap that went through the card would show up as a
    // changed id.
    ASSERT_EQ(m.clicker().destinationSceneID, 0);
    // A point on the card's panel, away from its buttons, with House2 moved
    // right behind it in the village.
    Rect card = m.g.find("Canvas/GameCard")->ui()->screenRect();
    Vec2 p(card.x + card.width * 0.5f, card.y + 25);
    Ray ray = Camera::main()->screenPointToRay(p);
    GameObject* house = m.g.find("House2");
    // Solves origin.y + t * direction.y = 1.9 for t. From a height of 11.9 with direction.y at
    // -0.5, t is 10 / 0.5 = 20. The ray has to point downwards for this to be a point in front of
    // the camera.
    float t = (ray.origin.y - 1.9f) / -ray.direction.y;  // where the ray is at a house's middle height
    // Taking off the collider's centre puts the middle of the collider on the ray, not the
    // object's origin.
    house->transform().setPosition(ray.origin + ray.direction * t - house->collider()->center);
    m.g.frames(1);
    // The ray must really meet House2 and a control must really cover the point; otherwise the
    // checks after the tap would pass without proving anything.
    ASSERT_EQ(m.under(p), "House2");
    ASSERT_FALSE(UI::raycastAll(p).empty());

    m.tapAt(p);
    EXPECT_EQ(m.clicker().destinationSceneID, 0);
    EXPECT_TRUE(m.spotLit("House1"));
    EXPECT_FALSE(m.spotLit("House2"));
    EXPECT_TRUE(m.shown("Canvas/GameCard"));
    EXPECT_EQ(m.g.find("Canvas/GameCard/CardTitle")->ui()->text, "Pack Gifts");
}

TEST(NorthPoleMenu, EmptyGroundHidesTheCardAndPlayDoesNothing) {
    Menu m;
    ASSERT_EQ(m.g.run("tap-object House2"), "");
    ASSERT_EQ(m.clicker().destinationSceneID, 1);
    // The point must show bare ground with no control over it, or the tap would test something
    // else. Both are asserted before tapping.
    Vec2 ground = m.screenOf({0, 0, 7});
    ASSERT_EQ(m.under(ground), "Ground");
    ASSERT_TRUE(UI::raycastAll(ground).empty());
    m.tapAt(ground);
    EXPECT_EQ(m.clicker().destinationSceneID, -1);
    EXPECT_FALSE(m.shown("Canvas/GameCard"));
    EXPECT_TRUE(m.shown("Canvas/Hint"));
    EXPECT_EQ(m.litCount(), 0);
    // The card is hidden by now, so the play operation is called directly. With the id back at -1
    // it must not load a scene, and two frames give a wrong load time to show.
    ASSERT_EQ(m.g.run("call NorthPoleButtonsScript playGame\nframes 2"), "");
    EXPECT_EQ(m.g.game->activeSceneName(), "northpolemenu");
}

// Here -1 is the value the scene opens with, whereas the test above reaches it by dropping an
// earlier pick.
TEST(NorthPoleMenu, PlayWithNothingPickedDoesNothing) {
    Menu m;
    ASSERT_EQ(m.g.run("call NorthPoleButtonsScript playGame\nframes 2"), "");
    EXPECT_EQ(m.g.game->activeSceneName(), "northpolemenu");
}

TEST(NorthPoleMenu, WrapBackAndCaptureControls) {
    {
        Menu m;
        ASSERT_EQ(m.g.run("tap-object WrapGiftsButton\nframes 1"), "");
        EXPECT_EQ(m.g.game->activeSceneName(), "wrappingGiftsScene");
    }
    {
        Menu m;
        ASSERT_EQ(m.g.run("key down escape\nframes 2\nkey up escape\nframes 1"), "");
        EXPECT_EQ(m.g.game->activeSceneName(), "northpolemenu");  // the back key does nothing here
        ASSERT_EQ(m.g.run("tap-object BackButton\nframes 1"), "");
        EXPECT_EQ(m.g.game->activeSceneName(), "main");
    }
    {
        Menu m;
        // The key is held for one frame and released, and three more frames pass before the
        // captures are read. One press must give exactly one entry, which also makes index 0 valid
        // below.
        ASSERT_EQ(m.g.run("key down s\nframes 1\nkey up s\nframes 3"), "");
        auto captures = m.g.dump()["captures"];
        ASSERT_EQ(captures.size(), 1u);
        EXPECT_EQ(captures[0]["file"], (std::filesystem::path(m.g.opts.dataDir) / "featured1.jpg").string());
        EXPECT_EQ(captures[0]["superSize"], 5);
    }
}

// One physics step per 0.02 s frame; the scene loads in the first of them.
TEST(NorthPoleMenu, VillageLightsPulseThreeTimesThenStayDark) {
    test::TestGame g;
    g.start();
    g.game->requestLoad("northpolemenu");
    ObjectClicker* c = nullptr;
    for (int step = 1; step <= 240; ++step) {
        g.game->frame(0.02);
        // The component does not exist until the first frame has loaded the scene, so it is looked
        // up inside the loop and then kept.
        if (!c) c = g.component<ObjectClicker>("Main Camera");
        ASSERT_NE(c, nullptr);
        // Stays negative on steps with no expected value, which are skipped; 0 cannot mark them
        // because it is a real expectation.
        float want = -1;
        // One pulse lasts 60 steps, or 1.2 s: intensity 4 at step 15, 8 at 30, 4 again at 45 and 0
        // at 60. The next two peak at 90 and 150 and end at 120 and 180.
        switch (step) {
            case 15:
            case 45:
            case 75:
            case 105: want = 4; break;
            case 30:
            case 90:
            case 150: want = 8; break;
            case 60:
            case 120:
            case 180: want = 0; break;
            default:
                // From step 181 to 240, the length of a further pulse, every step is checked, so a
                // fourth pulse could not slip by between samples.
                if (step > 180) want = 0;
        }
        if (want < 0) continue;
        for (auto& light : c->glowlights) {
            EXPECT_EQ(light->light()->intensity, want) << "step " << step;
        }
    }
    EXPECT_EQ(c->glowcount, 3);
    EXPECT_FALSE(c->glowing);
    EXPECT_EQ(c->glowlevel, 0);
}

TEST(NorthPoleMenu, HomeLeadsToEachSceneAndItsBackControlLeadsBack) {
    test::TestGame g;
    g.start();
    struct Case {
        const char* homeButton;
        const char* scene;
        const char* backTo;
    } cases[] = {
        {"NorthPoleButton", "northpolemenu", "main"},
        {"TreeButton", "tree", "main"},
        {"IglooButton", "popigloo", "northpolemenu"},
    };
    // All rows share one game, so each starts by loading the home screen again. The igloo row
    // needs this, as its back control leads to the village even when the igloo was opened from
    // home.
    for (auto& c : cases) {
        ASSERT_EQ(g.run("load main\npress " + std::string(c.homeButton) + "\nframes 1"), "");
        EXPECT_EQ(g.game->activeSceneName(), c.scene);
        ASSERT_EQ(g.run("tap-object BackButton\nframes 1"), "");
        EXPECT_EQ(g.game->activeSceneName(), c.backTo) << c.scene;
    }
}
