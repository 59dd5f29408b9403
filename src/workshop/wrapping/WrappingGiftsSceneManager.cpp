/*
 * Runs a loop of one box at a time. update() makes a box when boxCheck is set, colourButton()
 * judges a press against the box's material, and a match starts the closing animation, after which
 * deleteBox() sets boxCheck again. Gifts are counted in PlayerPrefsManager, where a mistake takes
 * one away or, with none left, ends the game.
 */
#include "workshop/wrapping/WrappingGiftsSceneManager.h"

#include "app/PlayerPrefsManager.h"
#include "platform/Animator.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/UI.h"

namespace hv {

namespace {
// The colour a box shows: the material of the first part of its first child.
bool boxColour(GameObject* box, Color& out) {
    // Fails at a missing level of the hierarchy and leaves out untouched; colourButton() then
    // ignores the press.
    if (!box || box->childCount() == 0) return false;
    GameObject* shell = box->child(0);
    if (shell->childCount() == 0 || !shell->child(0)->renderer()) return false;
    out = shell->child(0)->renderer()->material().color;
    return true;
}
}  // namespace

WrappingGiftsSceneManager::WrappingGiftsSceneManager() : WorkshopFrame(WorkshopGames::wrapping) {
    pauseHides = {&button1, &button2, &button3, &button4, &button5};
}

void WrappingGiftsSceneManager::start() {
    frameStart();
    showed = false;
    auto& s = S();
    // The flag is static, so it is set here whatever it held before; the first update() then makes
    // a box.
    s.boxCheck = true;
    MovingBox = Resources::load("MovingGiftBox");
    // The index is the colour number the button methods pass. Boxes copy their colour from this
    // list, which is why the exact comparison in colourButton() can match.
    s.COLORS = {{0.5f, 0.5f, 0.5f, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0.92156863f, 0.015686275f, 1}};
}

void WrappingGiftsSceneManager::update() {
    backKey();
    if (ownGameOver) return;
    auto& s = S();
    if (s.boxCheck) {
        s.boxCheck = false;
        newBox = Objects::instantiate(MovingBox, transform().position(), transform().rotation());
    }
    refreshScore();
}

void WrappingGiftsSceneManager::colourButton(int colour, const char* mustBeSelected) {
    // No box in play (between boxes) and a finished game answer nothing either.
    if (!newBox || ownGameOver) return;
    if (newBox->transform().position().z > 0 || pauseState()) return;
    // While closing, newBox can still refer to the finished box; without this test a second press
    // would count the same gift twice.
    if (Animator* a = newBox->animator(); a && a->isInState("MovingBoxFallAnimation")) return;
    // Only blue and green pass a name; their press counts only while the object of that name is
    // selected.
    if (mustBeSelected) {
        GameObject* sel = UI::selected();
        if (!sel || sel->name() != mustBeSelected) return;
    }
    auto& s = S();
    Color c;
    if (colour >= static_cast<int>(s.COLORS.size()) || !boxColour(newBox.get(), c)) return;
    auto& count = PlayerPrefsManager::S().wrappedGiftsCount;
    if (c == s.COLORS[colour]) {
        // Raised before check(), so that reachTarget() runs with this gift included.
        ++count;
        check();
        playBoxCloseAnimation();
        return;
    }
    ++wrongPresses;
    wrongColour = -1;
    for (size_t i = 0; i < s.COLORS.size(); ++i)
        if (s.COLORS[i] == c) wrongColour = static_cast<int>(i);
    playSound(2);
    playBoxShakeAnimation();
    // From a count of 1, the first mistake leaves 0 and the second ends the game.
    if (count <= 0)
        gamoverFunction();
    else
        --count;
}

void WrappingGiftsSceneManager::check() {
    playSound(4);
    reachTarget();
}

void WrappingGiftsSceneManager::playBoxCloseAnimation() {
    Animator* a = newBox ? newBox->animator() : nullptr;
    if (!a || a->isInState("MovingBoxFallAnimation")) return;
    a->play("MovingBoxFallAnimation");
    // deleteBox() destroys the box through this reference 1.5 s later.
    oldBox = newBox;
    invoke("deleteBox", 1.5f);
}

void WrappingGiftsSceneManager::deleteBox() {
    if (oldBox) Objects::destroy(oldBox.get());
    // Set even when the old box is already gone, or no further box would come.
    S().boxCheck = true;
}

void WrappingGiftsSceneManager::playBoxShakeAnimation() {
    if (Animator* a = newBox ? newBox->animator() : nullptr) a->play("MovingBoxShakeAnimation");
}

void WrappingGiftsSceneManager::gamoverFunction() { gameOverWith(gameoverpanel.get(), pauseButton.get(), ownGameOver); }

void WrappingGiftsSceneManager::describe(ClassBuilder<WrappingGiftsSceneManager>& c) {
    using M = WrappingGiftsSceneManager;
    describeFrame(c);
    // Members inherited from WorkshopFrame go through as<M> to be registered for this class;
    // ownGameOver gets the name gameover.
    c.field("progressBar", as<M>(&WorkshopFrame::progressBar))
        .field("gameoverpanel", &M::gameoverpanel)
        .state("gameover", as<M>(&WorkshopFrame::ownGameOver))
        .state("showed", as<M>(&WorkshopFrame::showed))
        .state("MovingBox", &M::MovingBox)
        .state("newBox", &M::newBox)
        .state("oldBox", &M::oldBox)
        .field("button1", &M::button1)
        .field("button2", &M::button2)
        .field("button3", &M::button3)
        .field("button4", &M::button4)
        .field("button5", &M::button5)
        .state("wrongPresses", &M::wrongPresses)
        .state("wrongColour", &M::wrongColour)
        .op("greyButton", &M::greyButton)
        .op("redButton", &M::redButton)
        .op("blueButton", &M::blueButton)
        .op("greenButton", &M::greenButton)
        .op("yellowButton", &M::yellowButton)
        .op("onScreenButtonsFunction", &M::onScreenButtonsFunction)
        .op("deleteBox", &M::deleteBox)
        .classField("boxCheck", &Statics::boxCheck)
        .classField("COLORS", &Statics::COLORS);
}

}  // namespace hv
