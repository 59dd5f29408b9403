// The workshop frame (targets, gifts, dances, pause and the panels) and the
// packing and wrapping games, driven headless through their real scenes.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "app/PlayerPrefsManager.h"
#include "common/input/DragAndDrop.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "workshop/packing/CatchingBox.h"
#include "workshop/frame/DropCounter.h"
#include "workshop/packing/PackingGiftsSceneManager.h"
#include "workshop/packing/PackingGiftsSceneScoreUpdater.h"
#include "workshop/wrapping/WrappingGiftsSceneManager.h"

using namespace hv;

namespace {

// Returns the live statics by reference, so a test that writes through it changes the running game
// at once. The stored values are separate: a count set here reaches the Store when the game saves,
// which is why the tests check both.
PlayerPrefsManager::Statics& prefs() { return PlayerPrefsManager::S(); }

// One headless game with one scene loaded, made afresh by each test. The helpers come in two
// groups, one for the packing scene and one for the wrapping scene, and each works only while its
// own scene is loaded.
struct Workshop {
    test::TestGame g;
    // The date and the seed are fixed, so the random gifts and colours repeat from run to run. Two
    // Workshops given the same dir share their stored progress, as the app restart test needs.
    explicit Workshop(const std::string& scene, uint32_t seed = 1, std::string dir = "") : g("2026-12-23T10:00:00", seed, std::move(dir)) {
        g.start();
        EXPECT_EQ(g.run("load " + scene), "");
    }
    // Looked up again on each call, because a restart or a scene change builds new components and
    // a kept pointer would be stale.
    PackingGiftsSceneManager* packing() { return g.component<PackingGiftsSceneManager>("GameManager"); }
    WrappingGiftsSceneManager* wrapping() { return g.component<WrappingGiftsSceneManager>("GameManager"); }
    // A path that finds nothing counts as not shown, just like an object hidden by an inactive
    // parent.
    bool shown(const std::string& path) {
        GameObject* o = g.find(path);
        return o && o->activeInHierarchy();
    }
    std::string scene() { return g.dump()["scene"]; }
    // Finds an active object whose name begins with prefix.
    std::vector<GameObject*> named(const std::string& prefix) { return Objects::findWithPrefix(prefix); }
    // A box that has caught a gift has its DragAndDrop switched off, so the enabled one is the box
    // still waiting. While the full box closes, two boxes carry the same name prefix and this
    // check tells them apart. Gives null when no box waits.
    GameObject* freeBox() {
        for (auto* b : named("MyGiftBox"))
            if (auto* d = b->getComponent<DragAndDrop>(); d && d->enabled()) return b;
        return nullptr;
    }
    // Past the startup message, with no random gifts: only the test's fall.
    void quietPlay() {
        // The startup message holds play for five seconds, 300 frames at 60 a second; ten more
        // give some room.
        g.frames(310);
        // New gifts are stopped before the falling ones are removed. The other way round, a gift
        // could still appear after the sweep and change the count in the middle of a test.
        packing()->cancelInvoke();
        packingStatics().createGiftCheck = false;
        for (const char* n : PackingGiftsSceneManager::kGiftNames)
            for (auto* o : named(n)) Objects::destroy(o);
        g.frames(1);
    }
    // Drops a gift straight onto the free box and waits for the count.
    void catchOne() {
        // An ASSERT leaves only this helper, not the test that called it. After a failed catch the
        // test goes on and may report further failures that follow from the first.
        GameObject* box = freeBox();
        ASSERT_NE(box, nullptr);
        Objects::instantiate(Resources::load("Star"), box->transform().position() + Vec3(0, 1.6f, 0), Quat(1, 0, 0, 0));
        int before = prefs().packedGiftsCount;
        // Steps one frame at a time and stops as soon as the count changes, so the wait after it
        // is measured from the catch itself. 120 frames are the limit if the gift is never
        // counted.
        for (int i = 0; i < 120 && prefs().packedGiftsCount == before; ++i) g.frames(1);
        ASSERT_EQ(prefs().packedGiftsCount, before + 1);
        g.frames(70);  // the full box is gone, the next one waits
    }
    // Drops a gift far from the box onto the catch-all.
    void missOne() {
        GameObject* box = freeBox();
        // Six units to the side of the box, and at -7.5 below the lowest height a box can take
        // (-6.5), so the gift cannot be caught by accident.
        float x = box ? box->transform().position().x + 6 : 6;
        GameObject* gift = Objects::instantiate(Resources::load("Icecream"), Vec3(x, -7.5f, 0), Quat(1, 0, 0, 0));
        // The Ref turns false once the gift is destroyed; the raw pointer could not tell. The loop
        // below uses that as the sign that the miss was taken.
        Ref<GameObject> ref(gift);
        for (int i = 0; i < 120 && ref; ++i) g.frames(1);
        ASSERT_FALSE(ref);
        // One more frame lets the game act on the miss before the test reads the count or the
        // panels.
        g.frames(1);
    }
    // Lets the wrapping game's box arrive at the wrapping place.
    GameObject* arrivedBox() {
        // Waits up to 400 frames for a box that has reached z 0 and is not falling. The second
        // condition matters after a wrap: the wrapped box is still at the wrapping place while it
        // falls away, and must not be taken for the next one.
        for (int i = 0; i < 400; ++i) {
            auto* w = wrapping();
            GameObject* b = w->newBox.get();
            if (b && b->transform().position().z <= 0 && !b->animator()->isInState("MovingBoxFallAnimation")) return b;
            g.frames(1);
        }
        return nullptr;
    }
    // Turns a box colour into the button that wraps it, by position: the names must stay in the
    // order of COLORS, where index 2 is blue and 3 is green. A colour that is not in the list
    // gives an empty name.
    static std::string buttonFor(const Color& c) {
        const char* names[] = {"greyButton", "redButton", "blueButton", "greenButton", "yellowButton"};
        auto& colors = WrappingGiftsSceneManager::S().COLORS;
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == c) return names[i];
        return "";
    }
    // Reads one part of the box, the first child of its first child, and takes its colour for the
    // whole box.
    Color colourOf(GameObject* box) { return box->child(0)->child(0)->renderer()->material().color; }
    // Goes through the real button rather than the handler. That matters for blue and green, whose
    // handlers also want their own button to be the selected one.
    void pressColour(const std::string& name) { ASSERT_EQ(g.run("press Canvas/ColourButtons/" + name), ""); }
    // Red is wrong for any box that is not red, and yellow is wrong for a red one, so two names
    // are enough.
    std::string wrongFor(const Color& c) { return buttonFor(c) == "redButton" ? "yellowButton" : "redButton"; }
    // Returns right after the press, while the box is still falling. The next call does the
    // waiting, since arrivedBox passes over a falling box, so calls can follow each other in a
    // plain loop.
    void wrapOne() {
        GameObject* b = arrivedBox();
        ASSERT_NE(b, nullptr);
        pressColour(buttonFor(colourOf(b)));
    }
};

}  // namespace

// ---------------------------------------------------------------- the frame

TEST(WorkshopFrame, DanceTableByCycle) {
    // The dances stand in the order of the chain, one entry for each game, because the loop below
    // uses the same index for both. An empty string means that the game gives no dance in that
    // cycle.
    struct Case {
        int cycle;
        std::vector<std::string> dances;  // packing, wrapping, sack, crane, reindeer
    };
    // Cycle 1 gives a dance for the first four games, cycle 2 only for packing and the sack, and
    // cycle 10 for none.
    for (const Case& c : {Case{1, {"breakdance_1990_1", "breakdance_ending_2", "breakdance_ending_3", "breakdance_freezes_4", ""}},
                          Case{2, {"headspin_5", "", "headspin_start_6", "", ""}}, Case{10, {"", "", "", "", ""}}}) {
        auto& chain = WorkshopGames::chain();
        for (size_t i = 0; i < chain.size(); ++i)
            EXPECT_EQ(WorkshopFrame::danceFor(*chain[i], c.cycle), c.dances[i]) << "cycle " << c.cycle << ", game " << chain[i]->scene;
    }
    // A number below ten gets a leading zero, and one with two digits stays as it is.
    EXPECT_EQ(WorkshopFrame::twoDigits(7), "07");
    EXPECT_EQ(WorkshopFrame::twoDigits(20), "20");
}

// One pass: packing and wrapping played in their scenes, the later three
// games' targets reached through the same frame code with their tables.
TEST(WorkshopFrame, FullPassAddsOneHundredTwentyGiftsAndRaisesTheCycle) {
    Workshop t("packingGiftsScene");
    t.g.frames(310);
    // One short of the target of 20. Raising giftCollectedCheck then makes the game count the last
    // gift itself in the next frame, so the target is reached by the game's own code and not by a
    // number set here.
    prefs().packedGiftsCount = 19;
    packingStatics().giftCollectedCheck = true;
    t.g.frames(1);
    EXPECT_EQ(prefs().packedGiftsCount, 20);
    EXPECT_TRUE(t.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_TRUE(t.shown("Canvas/LevelUnlockedPanel/NewDanceNotice"));
    EXPECT_EQ(Store::getInt("TotalGifts"), 20);
    EXPECT_EQ(Store::getInt("breakdance_1990_1"), 1);
    // Time stands still under the panel, yet its buttons must still answer, as the next press
    // shows.
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_EQ(t.g.run("press Canvas/LevelUnlockedPanel/Card/NextLevelButton\nframes 1"), "");
    ASSERT_EQ(t.scene(), "wrappingGiftsScene");

    // The count starts at 0 in this scene, so twenty right presses reach the target, and the total
    // goes from 20 to 40.
    for (int i = 0; i < 20; ++i) t.wrapOne();
    EXPECT_EQ(prefs().wrappedGiftsCount, 20);
    EXPECT_TRUE(t.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_EQ(Store::getInt("TotalGifts"), 40);
    EXPECT_EQ(Store::getInt("breakdance_ending_2"), 1);
    EXPECT_TRUE(prefs().santaSantaSackSceneIsUnlocked);

    // The sack, crane and reindeer tables through the wrapping scene's frame.
    WorkshopFrame& frame = *t.wrapping();
    // Only the table is changed, not the scene: the frame takes its target, count and keys from
    // the game it points to.
    for (const WorkshopGame* game : {&WorkshopGames::sack, &WorkshopGames::crane}) {
        frame.game = game;
        // The wrapping panel has already been shown by this same frame object. Clearing the flag
        // lets each table begin as a new visit would.
        frame.showed = false;
        game->count() = game->target;
        EXPECT_TRUE(frame.reachTarget()) << game->scene;
    }
    // 40 from packing and wrapping, 50 from the sack and 30 from the crane make 120.
    EXPECT_EQ(Store::getInt("TotalGifts"), 40 + 50 + 30);
    EXPECT_EQ(Store::getInt("breakdance_ending_3"), 1);
    EXPECT_EQ(Store::getInt("breakdance_freezes_4"), 1);
    EXPECT_EQ(Store::getInt("reindeerSceneIsUnlocked"), 1);
    frame.game = &WorkshopGames::reindeer;
    // The last game ends the pass instead of opening a successor. Its count of 30 adds no gifts,
    // so the total below is still 120.
    WorkshopGames::reindeer.count() = 30;
    frame.endPass();
    frame.endPass();  // once per visit
    EXPECT_EQ(Store::getInt("TotalGifts"), 120);
    // A new player starts in cycle 1. Two calls of endPass raise it to 2, not 3.
    EXPECT_EQ(Store::getInt("time"), 2);
    // The default of -1 tells a stored zero from a missing key: the reset has to write the zeros,
    // not just leave the keys out.
    for (const char* k : {"packedGiftsCount", "wrappedGiftsCount", "sackCount", "sledgeCount", "wrappingGiftsSceneIsUnlocked",
                          "santaSantaSackSceneIsUnlocked", "craneSceneIsUnlocked", "reindeerSceneIsUnlocked"})
        EXPECT_EQ(Store::getInt(k, -1), 0) << k;
    EXPECT_EQ(PlayerPrefsManager::currentChainGame(), "packingGiftsScene");
}

// The flag of the game after wrapping is set beforehand, which makes this visit a replay. Going
// past the target then has no effect beyond the count itself.
TEST(WorkshopFrame, ReplayWithSuccessorOpenShowsNoPanelAndAddsNothing) {
    Workshop t("wrappingGiftsScene");
    prefs().santaSantaSackSceneIsUnlocked = true;
    // A number other than zero shows both possible mistakes: a reset would leave 0, and a second
    // reward would leave 27.
    Store::setInt("TotalGifts", 7);
    // One more than the target, so the count both reaches 20 and passes it.
    for (int i = 0; i < 21; ++i) t.wrapOne();
    EXPECT_EQ(prefs().wrappedGiftsCount, 21);
    EXPECT_FALSE(t.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_EQ(Store::getInt("TotalGifts"), 7);
    EXPECT_FALSE(Store::hasKey("breakdance_ending_2"));
    EXPECT_FALSE(Store::hasKey("wrappedGiftsCount"));  // nothing saved
}

TEST(WorkshopFrame, CycleTwoAndTenAtThePackingTarget) {
    for (auto [cycle, dance] : {std::pair{2, "headspin_5"}, std::pair{10, ""}}) {
        // Starts in another scene so that the cycle is already stored when the packing scene
        // loads.
        Workshop t("main");
        Store::setInt("time", cycle);
        ASSERT_EQ(t.g.run("load packingGiftsScene"), "");
        t.g.frames(310);
        prefs().packedGiftsCount = 19;
        packingStatics().giftCollectedCheck = true;
        t.g.frames(1);
        ASSERT_TRUE(t.shown("Canvas/LevelUnlockedPanel")) << cycle;
        // The notice shows only when the cycle has a dance for this game: yes for headspin_5 in
        // cycle 2, no in cycle 10. The panel itself comes in both.
        EXPECT_EQ(t.shown("Canvas/LevelUnlockedPanel/NewDanceNotice"), std::string(dance) != "") << cycle;
        if (*dance) {
            EXPECT_EQ(Store::getInt(dance), 1);
        }
        // The dance of cycle 1 must not be given again in a later cycle.
        EXPECT_FALSE(Store::hasKey("breakdance_1990_1"));
    }
}

// Unlike the replay, the target is reached in this very visit. Play goes on and the count rises to
// 22, but the reward stays at the 20 gifts given once.
TEST(WorkshopFrame, ContinueAfterTheTargetBringsNoSecondPanel) {
    Workshop t("wrappingGiftsScene");
    for (int i = 0; i < 20; ++i) t.wrapOne();
    ASSERT_TRUE(t.shown("Canvas/LevelUnlockedPanel"));
    ASSERT_EQ(t.g.run("press Canvas/LevelUnlockedPanel/Card/ContinueButton"), "");
    EXPECT_FALSE(t.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_TRUE(t.shown("Canvas/PauseButton"));
    EXPECT_EQ(Time::timeScale(), 1);
    for (int i = 0; i < 2; ++i) t.wrapOne();
    EXPECT_EQ(prefs().wrappedGiftsCount, 22);
    EXPECT_FALSE(t.shown("Canvas/LevelUnlockedPanel"));
    EXPECT_EQ(Store::getInt("TotalGifts"), 20);
}

// Pausing, then leaving by restart or by the menu and coming back, gives a
// running scene whose pause button works again.
TEST(WorkshopFrame, PauseThenRestartOrMenuGivesARunningScene) {
    for (const char* leave : {"Canvas/PausePanel/Card/RestartButton", "Canvas/PausePanel/Card/MenuButton"}) {
        // Both ways out are tried in both scenes, four runs in all, each with its own game so that
        // no pause is carried over from the run before.
        for (const char* scene : {"packingGiftsScene", "wrappingGiftsScene"}) {
            Workshop t(scene);
            t.g.frames(10);
            ASSERT_EQ(t.g.run("press Canvas/PauseButton\nframes 20"), "");
            EXPECT_TRUE(sharedPauseFlag());
            EXPECT_EQ(Time::timeScale(), 0);
            EXPECT_TRUE(t.shown("Canvas/PausePanel"));
            EXPECT_FALSE(t.shown("Canvas/PauseButton"));
            if (std::string(scene) == "wrappingGiftsScene") {
                EXPECT_FALSE(t.shown("Canvas/ColourButtons/greenButton"));
            }
            // This key belongs to packing but is checked in the wrapping scene too, so pausing
            // saves the counts of other games as well. The default of -1 would show a key that was
            // never written.
            EXPECT_EQ(Store::getInt("packedGiftsCount", -1), 0);  // pausing saved
            ASSERT_EQ(t.g.run(std::string("press ") + leave + "\nframes 1"), "");
            // The restart button has already brought the scene back. The menu button leads to the
            // North Pole menu, so here the test has to load the scene again itself.
            if (std::string(leave).find("Menu") != std::string::npos) {
                EXPECT_EQ(t.scene(), "northpolemenu");
                ASSERT_EQ(t.g.run(std::string("load ") + scene), "");
            }
            ASSERT_EQ(t.scene(), scene);
            // The pause flag and the time scale are global, not members of an object in the scene.
            // If leaving did not clear them, the new scene would start frozen.
            EXPECT_FALSE(sharedPauseFlag());
            EXPECT_EQ(Time::timeScale(), 1);
            EXPECT_FALSE(t.shown("Canvas/PausePanel"));
            // A second full round of pause and continue shows that the button reacts again, not
            // merely that it is visible.
            ASSERT_EQ(t.g.run("press Canvas/PauseButton\nframes 20"), "");
            EXPECT_TRUE(sharedPauseFlag());
            ASSERT_EQ(t.g.run("press Canvas/PausePanel/Card/ContinueButton\nframes 20"), "");
            EXPECT_FALSE(sharedPauseFlag());
            EXPECT_FALSE(t.shown("Canvas/PausePanel"));
            EXPECT_TRUE(t.shown("Canvas/PauseButton"));
        }
    }
}

TEST(WorkshopFrame, BackKeySavesAndOpensTheGamesHub) {
    Workshop t("packingGiftsScene");
    // Thirty frames are still well inside the five seconds of the startup message, so the back key
    // has to work before play begins.
    t.g.frames(30);
    prefs().packedGiftsCount = 3;
    ASSERT_EQ(t.g.run("key down escape\nframes 2"), "");
    EXPECT_EQ(t.scene(), "menuScene");
    EXPECT_EQ(Store::getInt("packedGiftsCount"), 3);
}

// Tests the counter by itself, without its game. Stars far to the side serve as the three lives,
// and the number of drops lives in the test's own variable, which the counter reaches through a
// pointer.
TEST(WorkshopFrame, DropCounterHidesLivesAndEndsAtTheThird) {
    Workshop t("main");
    GameObject* lives[3];
    for (int i = 0; i < 3; ++i) lives[i] = Objects::instantiate(Resources::load("Star"), Vec3(20 + i, 0, 0), Quat(1, 0, 0, 0));
    int32_t dropped = 0;
    DropCounter counter{"conveyorBox", &dropped, lives[0], lives[1], lives[2], nullptr};
    GameObject* stranger = Objects::instantiate(Resources::load("Icecream"), Vec3(0), Quat(1, 0, 0, 0));
    // An object with another name is refused and uses up no life.
    EXPECT_FALSE(counter.enter(*stranger));
    // Row n is the state after n + 1 drops: the lives go out from the first to the last.
    std::vector<std::vector<bool>> expected = {{false, true, true}, {false, false, true}, {false, false, false}};
    for (int n = 0; n < 3; ++n) {
        GameObject* item = Objects::instantiate(Resources::load("Star"), Vec3(0), Quat(1, 0, 0, 0));
        // The name carries the ending of a cloned object, and the counter must still know it as a
        // conveyorBox.
        item->setName("conveyorBox(Clone)");
        EXPECT_TRUE(counter.enter(*item));
        // The game is over exactly at the third drop, when n is 2, and not before.
        EXPECT_EQ(DropCounter::over(dropped), n == 2);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(lives[k]->activeSelf(), expected[n][k]) << n << " " << k;
        }
    }
}

// ---------------------------------------------------------------- packing

TEST(PackingGifts, StartupHoldsPlayForFiveSecondsWhilePauseAndBackWork) {
    Workshop t("packingGiftsScene");
    EXPECT_EQ(Screen::orientation(), Orientation::LandscapeLeft);
    EXPECT_GT(Screen::width(), Screen::height());
    EXPECT_TRUE(t.shown("Canvas/LetsText"));
    EXPECT_TRUE(t.shown("Canvas/ArrowImage"));
    // 290 frames, ten short of the five seconds, so neither a box nor a gift may be there yet.
    t.g.frames(60 * 4 + 50);
    EXPECT_TRUE(t.named("MyGiftBox").empty());
    for (const char* n : PackingGiftsSceneManager::kGiftNames) {
        EXPECT_TRUE(t.named(n).empty()) << n;
    }
    // A pause in the middle of the startup must not stop the message from ending. After the
    // continue, 30 frames here and 30 below bring the running time past the five seconds.
    ASSERT_EQ(t.g.run("press Canvas/PauseButton\nframes 5\npress Canvas/PausePanel/Card/ContinueButton\nframes 30"), "");
    EXPECT_FALSE(sharedPauseFlag());
    t.g.frames(30);
    EXPECT_FALSE(t.shown("Canvas/LetsText"));
    EXPECT_FALSE(t.shown("Canvas/LetsBackground"));
    EXPECT_FALSE(t.shown("Canvas/ArrowImage"));
    ASSERT_EQ(t.named("MyGiftBox").size(), 1u);
    // The box stands at the screen's bottom-left corner point (150, 50).
    Vec3 s = Camera::main()->worldToScreenPoint(t.named("MyGiftBox")[0]->transform().position());
    EXPECT_NEAR(s.x, 150, 1);
    EXPECT_NEAR(s.y, 50, 1);
    // The z of a screen point is the distance from the camera; the box is placed 10 units in front
    // of it.
    EXPECT_NEAR(s.z, 10, 1e-3);
}

TEST(PackingGifts, CatchesMissesAndGameOver) {
    Workshop t("packingGiftsScene");
    t.quietPlay();
    t.catchOne();
    t.catchOne();
    // The points follow the packed count in this test, up with the two catches and down with the
    // misses.
    EXPECT_EQ(packingStatics().points, 2);
    EXPECT_EQ(t.g.find("Canvas/ScoreText")->ui()->text, "Gifts Collected: 02");
    // Two of the 20 gifts fill a tenth of the bar.
    EXPECT_FLOAT_EQ(t.g.find("Canvas/ProgressBar/Fill")->ui()->fill, 0.1f);
    t.missOne();
    EXPECT_EQ(prefs().packedGiftsCount, 1);
    EXPECT_EQ(packingStatics().points, 1);
    t.missOne();
    EXPECT_EQ(prefs().packedGiftsCount, 0);
    // Coming down to 0 is not yet the end; two catches pay for two misses.
    EXPECT_FALSE(packingStatics().gameOver);
    // A miss with nothing in hand ends the game, the count stays at 0.
    t.missOne();
    EXPECT_EQ(prefs().packedGiftsCount, 0);
    EXPECT_TRUE(packingStatics().gameOver);
    EXPECT_TRUE(t.shown("Canvas/GameOverPanel"));
    EXPECT_FALSE(t.shown("Canvas/PauseButton"));
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_EQ(t.g.run("press Canvas/GameOverPanel/Card/RestartButton\nframes 1"), "");
    EXPECT_EQ(t.scene(), "packingGiftsScene");
    // The flag is a static and would outlast the old scene, so the restart has to clear it or the
    // new round would begin as lost.
    EXPECT_FALSE(packingStatics().gameOver);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(PackingGifts, ACaughtBoxIgnoresASecondGift) {
    Workshop t("packingGiftsScene");
    t.quietPlay();
    GameObject* box = t.freeBox();
    ASSERT_NE(box, nullptr);
    Ref<GameObject> boxRef(box);
    // Taken now, while the box is whole. The pointer is good only until the box is destroyed near
    // the end of the test, where boxRef takes over.
    auto* updater = box->find("Catcher")->getComponent<PackingGiftsSceneScoreUpdater>();
    box->transform().setPosition(Vec3(2, -4, 0));  // away from the corner where the next box comes
    t.g.frames(1);
    // Done by hand rather than with catchOne, which waits until the full box is gone. This test
    // needs the full box while it is still there.
    GameObject* first = Objects::instantiate(Resources::load("Star"), box->transform().position() + Vec3(0, 1.6f, 0), Quat(1, 0, 0, 0));
    Ref<GameObject> firstRef(first);
    for (int i = 0; i < 120 && firstRef; ++i) t.g.frames(1);
    ASSERT_TRUE(updater->hasCollide);
    EXPECT_TRUE(box->animator()->isInState("boxCloseAnimation"));
    EXPECT_FALSE(box->getComponent<DragAndDrop>()->enabled());
    // Dropped on the closing box. Had the box taken it, the gift would be destroyed and the count
    // would be 2.
    GameObject* second =
        Objects::instantiate(Resources::load("Teddybear"), box->transform().position() + Vec3(0, 1.2f, 0), Quat(1, 0, 0, 0));
    Ref<GameObject> secondRef(second);
    t.g.frames(20);
    EXPECT_TRUE(secondRef);  // not taken by the full box
    EXPECT_EQ(prefs().packedGiftsCount, 1);
    EXPECT_EQ(t.named("MyGiftBox").size(), 2u);  // the next one waits at the corner
    // Together with the 20 frames above this makes 70, the same wait that catchOne allows for a
    // full box to vanish.
    t.g.frames(50);
    EXPECT_FALSE(boxRef);
}

TEST(PackingGifts, BoxHeightIsClampedAndColoursComeFromTheList) {
    Workshop t("packingGiftsScene");
    t.quietPlay();
    GameObject* box = t.freeBox();
    ASSERT_NE(box, nullptr);
    Color c = box->getComponent<CatchingBox>()->boxColor;
    bool listed = false;
    for (auto& k : packingStatics().COLORS) listed = listed || k == c;
    EXPECT_TRUE(listed);
    // The colour must be on each part of the box, not just on the first one.
    for (auto* part : box->child(0)->children()) {
        EXPECT_EQ(part->renderer()->material().color, c);
    }
    // Each pair is the height set and the height after one frame. The range runs from -6.5 to -2:
    // 3 comes down to -2, -9 comes up to -6.5, and -2 and -4 stay where they are.
    for (auto [set, want] : {std::pair{3.0f, -2.0f}, std::pair{-2.0f, -2.0f}, std::pair{-9.0f, -6.5f}, std::pair{-4.0f, -4.0f}}) {
        box->transform().setPosition(Vec3(1, set, 0));
        t.g.frames(1);
        EXPECT_FLOAT_EQ(box->transform().position().y, want) << set;
        // Only the height is limited; the sideways place is left alone.
        EXPECT_FLOAT_EQ(box->transform().position().x, 1);
    }
}

// The gifts fall from above the screen at a random place inside it, one to
// five seconds apart.
TEST(PackingGifts, GiftsFallFromAboveTheScreen) {
    Workshop t("packingGiftsScene");
    t.g.frames(300);
    // Keyed by name and id, so a gift seen over many frames counts once and its place is checked
    // only in the first frame it is seen, before it has fallen far.
    std::set<std::string> seen;
    // 40 seconds of frames. With at most five seconds between gifts that gives at least 40 / 5 =
    // 8, the number expected at the end.
    for (int i = 0; i < 60 * 40; ++i) {
        t.g.frames(1);
        // Fetched in every round, because a restart below replaces the manager.
        auto* m = t.packing();
        if (GameObject* gift = m->Gift.get(); gift && seen.insert(gift->name() + std::to_string(gift->id())).second) {
            Vec3 p = gift->transform().position();
            // Only the sideways place is wanted here, so the height is set to 0; the height above
            // the screen is checked apart, in world units.
            Vec3 s = Camera::main()->worldToScreenPoint(Vec3(p.x, 0, 0));
            EXPECT_GT(s.x, 90);
            EXPECT_LT(s.x, Screen::width() - 90);
            EXPECT_GT(p.y, 6);
        }
        // Nobody catches in this test, and a miss with an empty count ends the game, so game over
        // is expected. The restart and its 310 frames, which the loop does not count, bring play
        // back past the startup message.
        if (packingStatics().gameOver) {
            ASSERT_EQ(t.g.run("press Canvas/GameOverPanel/Card/RestartButton\nframes 310"), "");
        }
    }
    EXPECT_GE(seen.size(), 8u);
}

// ---------------------------------------------------------------- drag and drop

TEST(DragAndDropTest, DragFollowsTheFingerAtTheObjectsDepth) {
    Workshop t("packingGiftsScene");
    t.quietPlay();
    GameObject* box = t.freeBox();
    ASSERT_NE(box, nullptr);
    Vec3 start = box->transform().position();
    // The finger lands 0.3 to the right of the box's centre and 0.2 above it. This offset must be
    // kept for the whole drag.
    Vec3 s = Camera::main()->worldToScreenPoint(start + Vec3(0.3f, 0.2f, 0));  // off centre
    auto& in = t.g.game->input();
    in.touch(0, TouchPhase::Began, {s.x, s.y});
    t.g.frames(1);
    auto* drag = box->getComponent<DragAndDrop>();
    ASSERT_TRUE(drag->dragging);
    EXPECT_NEAR(drag->dist, 10, 1e-3);
    in.touch(0, TouchPhase::Stationary, {s.x, s.y});
    t.g.frames(1);
    // A resting finger must not make the box jump so that its centre lies under the finger.
    EXPECT_NEAR(box->transform().position().x, start.x, 1e-4);
    in.touch(0, TouchPhase::Moved, {s.x + 600, s.y + 100});
    t.g.frames(1);
    // The finger's place in the world at the box's own depth of 10. Less the offset of 0.3 and
    // 0.2, this is where the centre of the box has to be.
    Vec3 finger = Camera::main()->screenToWorldPoint(Vec3(s.x + 600, s.y + 100, 10));
    EXPECT_NEAR(box->transform().position().x, finger.x - 0.3f, 1e-3);
    EXPECT_NEAR(box->transform().position().y, finger.y - 0.2f, 1e-3);
    EXPECT_NEAR(box->transform().position().z, start.z, 1e-4);
    in.touch(0, TouchPhase::Ended, {s.x + 600, s.y + 100});
    t.g.frames(1);
    EXPECT_FALSE(drag->dragging);
    // Once the finger is lifted the box stays exactly where it was let go.
    Vec3 rest = box->transform().position();
    t.g.frames(2);
    EXPECT_EQ(box->transform().position(), rest);
}

TEST(DragAndDropTest, NoDragFromBackgroundUiPauseOrSwitchedOff) {
    Workshop t("packingGiftsScene");
    t.quietPlay();
    GameObject* box = t.freeBox();
    auto* drag = box->getComponent<DragAndDrop>();
    auto& in = t.g.game->input();
    // One short touch at a point, telling whether it began a drag. The answer is read before the
    // finger is lifted, since lifting clears it, and the touch is ended in each case so the next
    // try starts without fingers down. With no move in between, the box stays in place.
    auto tryDrag = [&](Vec2 p) {
        in.touch(0, TouchPhase::Began, p);
        t.g.frames(1);
        bool started = drag->dragging;
        in.touch(0, TouchPhase::Ended, p);
        t.g.frames(2);
        return started;
    };
    Vec3 s = Camera::main()->worldToScreenPoint(box->transform().position());
    EXPECT_FALSE(tryDrag({Screen::width() / 2.0f, Screen::height() / 2.0f}));  // the wall "backgrounQuad"
    // Shows that the point itself is a good one, so the refusals at the same point further down
    // come from the pause and the switched-off component.
    EXPECT_TRUE(tryDrag({s.x, s.y}));
    // A second finger ends the drag and lifting it does not resume it.
    in.touch(0, TouchPhase::Began, {s.x, s.y});
    t.g.frames(1);
    in.touch(1, TouchPhase::Began, {s.x + 300, s.y});
    t.g.frames(1);
    EXPECT_FALSE(drag->dragging);
    in.touch(1, TouchPhase::Ended, {s.x + 300, s.y});
    t.g.frames(1);
    // The first finger is still down and now moves. It needs a new touch to begin another drag.
    in.touch(0, TouchPhase::Moved, {s.x + 200, s.y});
    t.g.frames(1);
    EXPECT_FALSE(drag->dragging);
    in.touch(0, TouchPhase::Ended, {s.x + 200, s.y});
    t.g.frames(2);
    // Paused: the pause panel's backdrop and the flag both refuse it.
    ASSERT_EQ(t.g.run("press Canvas/PauseButton\nframes 20"), "");
    EXPECT_FALSE(tryDrag({s.x, s.y}));
    ASSERT_EQ(t.g.run("press Canvas/PausePanel/Card/ContinueButton\nframes 20"), "");
    // Play is running again here, so the disabled component is the one reason left for a refusal.
    drag->setEnabled(false);
    EXPECT_FALSE(tryDrag({s.x, s.y}));
}

// ---------------------------------------------------------------- wrapping

TEST(WrappingGifts, PressesBeforeArrivalWhileClosingOrPausedDoNothing) {
    Workshop t("wrappingGiftsScene");
    EXPECT_EQ(Screen::orientation(), Orientation::LandscapeLeft);
    t.g.frames(2);
    GameObject* box = t.wrapping()->newBox.get();
    ASSERT_NE(box, nullptr);
    // Above zero means the box is still on its way, so neither the right nor the wrong button may
    // count.
    ASSERT_GT(box->transform().position().z, 0);
    std::string right = Workshop::buttonFor(t.colourOf(box));
    t.pressColour(right);
    t.pressColour(t.wrongFor(t.colourOf(box)));
    EXPECT_EQ(prefs().wrappedGiftsCount, 0);
    EXPECT_FALSE(box->animator()->isInState("MovingBoxShakeAnimation"));
    EXPECT_FALSE(t.wrapping()->ownGameOver);
    ASSERT_EQ(t.arrivedBox(), box);
    t.g.frames(1);
    EXPECT_TRUE(box->animator()->getBool("Stop"));
    // The box is destroyed before the test ends, so its end is checked through a Ref.
    Ref<GameObject> old(box);
    // Paused: nothing answers, and the five are hidden.
    ASSERT_EQ(t.g.run("press Canvas/PauseButton\nframes 2"), "");
    for (const char* n : {"greyButton", "redButton", "blueButton", "greenButton", "yellowButton"})
        EXPECT_FALSE(t.shown(std::string("Canvas/ColourButtons/") + n));
    // The hidden buttons cannot be pressed, so the handlers are called directly. Blue and green
    // are left out: without their own selection they would do nothing even in running play, and
    // would prove nothing about the pause.
    t.wrapping()->greyButton(), t.wrapping()->redButton(), t.wrapping()->yellowButton();
    EXPECT_EQ(prefs().wrappedGiftsCount, 0);
    EXPECT_FALSE(t.wrapping()->ownGameOver);
    ASSERT_EQ(t.g.run("press Canvas/PausePanel/Card/ContinueButton\nframes 20"), "");
    for (const char* n : {"greyButton", "redButton", "blueButton", "greenButton", "yellowButton"})
        EXPECT_TRUE(t.shown(std::string("Canvas/ColourButtons/") + n));
    t.pressColour(right);
    EXPECT_EQ(prefs().wrappedGiftsCount, 1);
    EXPECT_TRUE(box->animator()->isInState("MovingBoxFallAnimation"));
    // The box is already falling. A second right press must not count it twice, and a wrong one
    // must not take the gift away.
    t.pressColour(right);
    t.pressColour(t.wrongFor(t.colourOf(box)));
    EXPECT_EQ(prefs().wrappedGiftsCount, 1);
    t.g.frames(100);
    EXPECT_FALSE(old);
    GameObject* next = t.wrapping()->newBox.get();
    ASSERT_NE(next, nullptr);
    // A new box is on its way, not yet at the wrapping place.
    EXPECT_GT(next->transform().position().z, 0);
}

TEST(WrappingGifts, WrongPressesTakeOneAwayAndAtZeroEndTheGame) {
    Workshop t("wrappingGiftsScene");
    // Three gifts in hand pay for three wrong presses, 3 to 2 to 1 to 0, and the fourth ends the
    // game. The box stays through all of them, so the same one is used each time.
    for (int i = 0; i < 3; ++i) t.wrapOne();
    GameObject* box = t.arrivedBox();
    ASSERT_NE(box, nullptr);
    t.pressColour(t.wrongFor(t.colourOf(box)));
    EXPECT_EQ(prefs().wrappedGiftsCount, 2);
    EXPECT_TRUE(box->animator()->isInState("MovingBoxShakeAnimation"));
    EXPECT_EQ(t.g.find("Canvas/ScoreText")->ui()->text, "Gifts Wrapped: 02");
    t.pressColour(t.wrongFor(t.colourOf(box)));
    t.pressColour(t.wrongFor(t.colourOf(box)));
    EXPECT_EQ(prefs().wrappedGiftsCount, 0);
    EXPECT_FALSE(t.wrapping()->ownGameOver);
    t.pressColour(t.wrongFor(t.colourOf(box)));
    EXPECT_TRUE(t.wrapping()->ownGameOver);
    EXPECT_TRUE(t.shown("Canvas/GameOverPanel"));
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_EQ(t.g.run("press Canvas/GameOverPanel/Card/DanceButton\nframes 1"), "");
    EXPECT_EQ(t.scene(), "danceScene");
}

TEST(WrappingGifts, GreenAndBlueNeedTheirOwnSelection) {
    // The numbers are places in COLORS: 2 is blue and 3 is green.
    for (auto [colour, name] : {std::pair{2, "blueButton"}, std::pair{3, "greenButton"}}) {
        Workshop t("wrappingGiftsScene");
        GameObject* box = t.arrivedBox();
        ASSERT_NE(box, nullptr);
        // Paints the whole box in the wanted colour, so the test does not depend on the colour it
        // was given.
        for (auto* part : box->child(0)->children()) part->renderer()->material().color = WrappingGiftsSceneManager::S().COLORS[colour];
        // With red selected, the direct call to the blue or green handler must do nothing although
        // the box has the matching colour. The real press after it counts.
        UI::setSelected(t.g.find("Canvas/ColourButtons/redButton"));
        if (colour == 2)
            t.wrapping()->blueButton();
        else
            t.wrapping()->greenButton();
        EXPECT_EQ(prefs().wrappedGiftsCount, 0) << name;
        t.pressColour(name);
        EXPECT_EQ(prefs().wrappedGiftsCount, 1) << name;
    }
}

// What the target saved is there after the app starts again.
TEST(WorkshopFrame, ProgressSurvivesARestartOfTheApp) {
    // Both games use this one folder. The inner block ends the first game before the second opens
    // the same stored data.
    std::string dir = test::freshDir();
    {
        Workshop t("packingGiftsScene", 1, dir);
        t.g.frames(310);
        prefs().packedGiftsCount = 19;
        packingStatics().giftCollectedCheck = true;
        t.g.frames(1);
        ASSERT_TRUE(t.shown("Canvas/LevelUnlockedPanel"));
    }
    // Starts outside the packing scene and plays nothing, so the progress below can only come from
    // what was saved.
    Workshop again("main", 1, dir);
    EXPECT_TRUE(prefs().wrappingGiftsSceneIsUnlocked);
    EXPECT_EQ(PlayerPrefsManager::currentChainGame(), "wrappingGiftsScene");
    EXPECT_EQ(Store::getInt("TotalGifts"), 20);
    EXPECT_EQ(Store::getInt("breakdance_1990_1"), 1);
}

// A box that has caught is no longer draggable: a touch on it, while the next
// box waits at the same corner, takes the next box.
TEST(DragAndDropTest, ACaughtBoxIsPassedOverForTheNextOne) {
    Workshop t("packingGiftsScene");
    t.quietPlay();
    GameObject* full = t.freeBox();
    Ref<GameObject> fullRef(full);
    Vec3 corner = full->transform().position();
    t.catchOne();  // waits 70 frames: the full box is gone; catch again without waiting
    // The second box, waiting at the corner where the first one stood. It is filled there without
    // being moved, so the third box comes to the same place.
    GameObject* box = t.freeBox();
    Objects::instantiate(Resources::load("Star"), box->transform().position() + Vec3(0, 1.6f, 0), Quat(1, 0, 0, 0));
    // Ends when the second box stops being the free one, which happens at its catch. Stopping at
    // once matters, since the full box must still be there for the touch.
    for (int i = 0; i < 120 && t.freeBox() == box; ++i) t.g.frames(1);
    GameObject* next = t.freeBox();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, box);
    Vec3 s = Camera::main()->worldToScreenPoint(corner);
    auto& in = t.g.game->input();
    in.touch(0, TouchPhase::Began, {s.x, s.y});
    t.g.frames(1);
    in.touch(0, TouchPhase::Moved, {s.x + 400, s.y});
    t.g.frames(1);
    // The touch hits the corner where both boxes are. The waiting box follows the finger, and the
    // full one below keeps its place.
    EXPECT_GT(next->transform().position().x, corner.x + 2);
    EXPECT_FALSE(fullRef);
    EXPECT_NEAR(box->transform().position().x, corner.x, 1e-3);
}
