/*
 * Runs the dance show in two phases. During the warm-up, update() brings up corner buttons at
 * random and each tap adds to a shared count; at 100 the bar gives way to the dance list, pause
 * and zoom, and a flag tells SantaDanceSceneSanta to begin dancing. From then on the button
 * handlers do the work and the per-frame update is switched off. Progress and zoom live in
 * class-wide statics and the pause flag is shared with DanceList, so start() has to reset them on
 * each visit.
 */
#include "games/dance/SantaDanceSceneManager.h"

#include "app/PlayerPrefsManager.h"
#include "common/SharedPause.h"
#include "games/dance/SantaDanceSceneSanta.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace hv {

namespace {
void show(Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
void playState(Ref<GameObject>& o, const char* state) {
    if (o && o->animator()) o->animator()->play(state);
}
}  // namespace

// An index past the end is ignored, so a scene with fewer audio sources stays silent instead of
// failing. Index 3 is the click used by the buttons.
void SantaDanceSceneManager::sound(size_t i) {
    if (i < ASource.size()) ASource[i]->play();
}

// Puts the show back to its warm-up. The statics and the pause flag are not members of this
// component, so values left by an earlier visit would otherwise carry over, and a leftover danceON
// would stop update() at once.
void SantaDanceSceneManager::start() {
    auto& s = S();
    s.zoomed = false;
    s.tapCount = 0;
    s.danceON = false;
    s.goForNextButton = true;
    sharedPauseFlag() = false;
    ASource = gameObject().audioSources();
    // The scene can be left from the pause menu with time still stopped; without this a restarted
    // show would stay frozen.
    Time::setTimeScale(1);
    for (auto* o : {&pauseButton, &topLeftButton, &topRightButton, &buttomLeftButton, &buttomRightButton, &maximizeButton, &zoomButton,
                    &zoomOutButton})
        show(*o, false);
    randomNumber = Random::range(0, 4);
    sound(static_cast<size_t>(Random::range(0, 3)));
}

// Drives the warm-up alone. The bar's fill is the count over 100, so three taps at 10 each show
// 0.3 and the tenth tap ends the phase.
void SantaDanceSceneManager::update() {
    auto& s = S();
    if (s.danceON) return;
    if (loadingBar && loadingBar->ui()) loadingBar->ui()->setFill(static_cast<float>(s.tapCount) / 100.0f);
    if (s.tapCount >= 100) {
        s.tapCount = 100;
        show(loadingText, false);
        show(loadingBar, false);
        s.danceON = true;
        // SantaDanceSceneSanta::update() picks this up, clears it and plays the opening dance, so
        // it has to be raised just once.
        SantaDanceSceneSanta::S().danceCheck = true;
        show(pauseButton, true);
        show(ScrollViewBGPanel, true);
        playState(ScrollViewBGPanel, "Dance List popup Animation");
        show(zoomButton, true);
    }
    // A hide still due for a tapped corner also calls for a button; with two
    // up already, the next waits until one of them goes.
    if (s.goForNextButton && cornersShown() < 2) {
        // Cleared before the button goes up, so one request brings one corner; hideCorner() raises
        // it again.
        s.goForNextButton = false;
        // The strings given to invoke are names listed in describe(), so renaming a hide method
        // means changing both places. An untapped button goes away after the delay of 3, which
        // also asks for the next one.
        switch (randomNumber) {
            case 0: show(topLeftButton, true), invoke("turnOffTopLeftButton", 3); break;
            case 1: show(topRightButton, true), invoke("turnOffTopRightButton", 3); break;
            case 2: show(buttomLeftButton, true), invoke("turnOffButtomLeftButton", 3); break;
            default: show(buttomRightButton, true), invoke("turnOffBottomRightButton", 3); break;
        }
        // The next corner is drawn now and kept in randomNumber until a request arrives.
        randomNumber = Random::range(0, 4);
    }
    // Once the show runs this component has nothing left to do each frame.
    if (s.danceON) setEnabled(false);
}

// Corners with no object assigned count as not shown.
int SantaDanceSceneManager::cornersShown() {
    int n = 0;
    for (auto* o : {&topLeftButton, &topRightButton, &buttomLeftButton, &buttomRightButton})
        if (*o && (*o)->activeSelf()) ++n;
    return n;
}

// Handles a tap on whichever corner button is selected. The count rises by 10 even when no
// selected object is found; in that case just the hide is skipped.
void SantaDanceSceneManager::buttonClick() {
    sound(3);
    S().tapCount += 10;
    // The hide method is found by name: an object called TopLeftButton leads to
    // turnOffTopLeftButton. The match depends on the object's exact spelling and capitals.
    if (GameObject* tapped = UI::selected()) invoke("turnOff" + tapped->name(), 0);
}

// Shared ending for a tapped and a timed-out corner. A tap does not cancel the timed hide, so one
// button can make two requests, which is why update() also checks how many corners are up.
void SantaDanceSceneManager::hideCorner(Ref<GameObject>& button) {
    show(button, false);
    S().goForNextButton = true;
}

void SantaDanceSceneManager::turnOffTopLeftButton() { hideCorner(topLeftButton); }
void SantaDanceSceneManager::turnOffTopRightButton() { hideCorner(topRightButton); }
// Both spellings hide the same button: the timed hide uses Buttom, and a tap uses whatever the
// object is called.
void SantaDanceSceneManager::turnOffBottomLeftButton() { hideCorner(buttomLeftButton); }
void SantaDanceSceneManager::turnOffButtomLeftButton() { hideCorner(buttomLeftButton); }
void SantaDanceSceneManager::turnOffBottomRightButton() { hideCorner(buttomRightButton); }

// Switches between the two camera views and swaps the zoom buttons to match. The state flips even
// when the camera has no animator, so the buttons and the flag stay in step.
void SantaDanceSceneManager::zoomButtonFunction() {
    sound(3);
    if (sharedPauseFlag()) return;
    auto& s = S();
    Camera* cam = Camera::main();
    Animator* a = cam ? cam->gameObject().animator() : nullptr;
    if (s.zoomed) {
        s.zoomed = false;
        if (a) a->play("cameraZoomOutAnimation");
        show(zoomOutButton, false);
        show(zoomButton, true);
    } else {
        if (a) a->play("cameraAnimation");
        s.zoomed = true;
        show(zoomOutButton, true);
        show(zoomButton, false);
    }
}

// One handler both pauses and resumes, going by the shared flag. Pausing stops game time and hides
// both zoom buttons, and the flag also makes the zoom, panel and dance list handlers return early.
void SantaDanceSceneManager::pauseFunction() {
    sound(3);
    bool& paused = sharedPauseFlag();
    if (!paused) {
        paused = true;
        Time::setTimeScale(0);
        show(pauseButton, false);
        show(zoomButton, false);
        show(zoomOutButton, false);
        playState(pausePanel, "pauseMenuAppearAnimation");
    } else {
        paused = false;
        playState(pausePanel, "pauseMenuFadeAnimation");
        Time::setTimeScale(1);
        show(pauseButton, true);
        // Zoom cannot change during a pause, so the flag still tells which of the two buttons was
        // up before.
        show(S().zoomed ? zoomOutButton : zoomButton, true);
    }
}

// Works while paused too: the reloaded scene's start() clears the flag and restores the time
// scale.
void SantaDanceSceneManager::restartFunction() {
    sound(3);
    SceneManager::loadScene("danceScene");
}

// Leaves the pause flag and time scale as they are; MainMenuManager::start() resets both.
void SantaDanceSceneManager::goToMainMenuFunction() {
    sound(3);
    SceneManager::loadScene("menuScene");
}

// The panel is moved by its animation and stays active, so maximizePanel() can bring it back by
// playing another state on the same animator.
void SantaDanceSceneManager::minimizePanel() {
    if (sharedPauseFlag()) return;
    sound(3);
    playState(ScrollViewBGPanel, "Dance List Panel Animation");
    show(maximizeButton, true);
}

void SantaDanceSceneManager::maximizePanel() {
    if (sharedPauseFlag()) return;
    sound(3);
    playState(ScrollViewBGPanel, "Dance List popup Animation");
    show(maximizeButton, false);
}

void SantaDanceSceneManager::playFunction() { SceneManager::loadScene(PlayerPrefsManager::currentChainGame()); }

// isPaused is exposed through a function because it lives in the shared pause struct and not in
// this class's Statics.
void SantaDanceSceneManager::describe(ClassBuilder<SantaDanceSceneManager>& c) {
    c.field("loadingBar", &SantaDanceSceneManager::loadingBar)
        .field("loadingText", &SantaDanceSceneManager::loadingText)
        .field("ScrollViewBGPanel", &SantaDanceSceneManager::ScrollViewBGPanel)
        .field("topLeftButton", &SantaDanceSceneManager::topLeftButton)
        .field("topRightButton", &SantaDanceSceneManager::topRightButton)
        .field("buttomLeftButton", &SantaDanceSceneManager::buttomLeftButton)
        .field("buttomRightButton", &SantaDanceSceneManager::buttomRightButton)
        .field("maximizeButton", &SantaDanceSceneManager::maximizeButton)
        .field("pausePanel", &SantaDanceSceneManager::pausePanel)
        .field("pauseButton", &SantaDanceSceneManager::pauseButton)
        .field("zoomButton", &SantaDanceSceneManager::zoomButton)
        .field("zoomOutButton", &SantaDanceSceneManager::zoomOutButton)
        .state("randomNumber", &SantaDanceSceneManager::randomNumber)
        .classField("zoomed", &Statics::zoomed)
        .classField("danceON", &Statics::danceON)
        .classField("goForNextButton", &Statics::goForNextButton)
        .classField("tapCount", &Statics::tapCount)
        .classValue("isPaused", [] { return sharedPauseFlag(); })
        .op("buttonClick", &SantaDanceSceneManager::buttonClick)
        .op("zoomButtonFunction", &SantaDanceSceneManager::zoomButtonFunction)
        .op("pauseFunction", &SantaDanceSceneManager::pauseFunction)
        .op("restartFunction", &SantaDanceSceneManager::restartFunction)
        .op("goToMainMenuFunction", &SantaDanceSceneManager::goToMainMenuFunction)
        .op("minimizePanel", &SantaDanceSceneManager::minimizePanel)
        .op("maximizePanel", &SantaDanceSceneManager::maximizePanel)
        .op("playFunction", &SantaDanceSceneManager::playFunction)
        .op("turnOffTopLeftButton", &SantaDanceSceneManager::turnOffTopLeftButton)
        .op("turnOffTopRightButton", &SantaDanceSceneManager::turnOffTopRightButton)
        .op("turnOffBottomLeftButton", &SantaDanceSceneManager::turnOffBottomLeftButton)
        .op("turnOffButtomLeftButton", &SantaDanceSceneManager::turnOffButtomLeftButton)
        .op("turnOffBottomRightButton", &SantaDanceSceneManager::turnOffBottomRightButton);
}

}  // namespace hv
