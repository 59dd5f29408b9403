/*
 * Runs the main menu: it finds its panels and buttons by name at start, shows the gift total and
 * sound state, and answers the menu's buttons. Leaving for a game or the dance show first puts up
 * the loading panel and then loads the scene after a short delay. The click sound comes from a
 * class-wide list of audio sources that start() fills and onDestroy() empties.
 */
#include "games/hub/MainMenuManager.h"

#include <string>

#include "app/PlayerPrefsManager.h"
#include "common/ShareSheet.h"
#include "common/SharedPause.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Settings.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace hv {

namespace {
void show(Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void MainMenuManager::start() {
    // The dance show can be left while paused, so the flag and the time scale are both put back
    // here.
    sharedPauseFlag() = false;
    Screen::setNeverSleep(true);
    Time::setTimeScale(1);
    // Looked up before anything is hidden below. These names must match the scene's objects;
    // show() skips one that was not found.
    turnSoundOnButton = Objects::find("turnSoundOnButton");
    turnSoundOffButton = Objects::find("turnSoundOffButton");
    LevelsImage = Objects::find("LevelsImage");
    LoadingPanel = Objects::find("LoadingPanel");
    Lights = Objects::find("Lights");
    Stockings = Objects::find("Stockings");
    backToMenuButton = Objects::find("backToMenuButton");
    show(backToMenuButton, false);
    // The volume outlives the scene: the sound buttons show what it is now.
    bool muted = AudioListener::volume() <= 0;
    // The button offers the change, not the current state: at volume 0 the turn-on button is up,
    // at volume 1 the turn-off button.
    show(turnSoundOnButton, muted);
    show(turnSoundOffButton, !muted);
    show(LevelsImage, false);
    show(LoadingPanel, false);
    S().SOUNDS = gameObject().audioSources();
    // With nothing stored yet the total reads 0.
    if (TotalGifts && TotalGifts->ui()) TotalGifts->ui()->setText("Gifts\n" + std::to_string(Store::getInt("TotalGifts", 0)));
}

void MainMenuManager::onDestroy() {
    // The sources go with this scene; the class-wide list must not outlive them.
    S().SOUNDS.clear();
}

// Escape saves the player's progress before quitting, since nothing after the quit call can be
// counted on to do it.
void MainMenuManager::update() {
    if (Input::getKey(Key::Escape)) {
        PlayerPrefsManager::savePlayerPrefs();
        Application::quit();
    }
}

// The click is source 1, so it needs at least two sources on the object; with fewer the tap is
// silent.
void MainMenuManager::playClickSound() {
    auto& s = S().SOUNDS;
    if (s.size() > 1) s[1]->play();
}

void MainMenuManager::playButtonFunction() {
    playClickSound();
    show(Lights, false);
    show(Stockings, false);
    show(LoadingPanel, true);
    // The delay of 0.3 lets the loading panel appear before the scene change begins. The string
    // names load(), which describe() lists.
    invoke("load", 0.3f);
}

// Which game opens is decided when the delay ends, not at the tap.
void MainMenuManager::load() { SceneManager::loadScene(PlayerPrefsManager::currentChainGame()); }

// Same delayed route as the play button, but the lights and stockings stay and the panel plays an
// animation.
void MainMenuManager::danceButtonFunction() {
    show(LoadingPanel, true);
    if (LoadingPanel && LoadingPanel->animator()) LoadingPanel->animator()->play("Main Panel Animation");
    invoke("loadDance", 0.3f);
}

void MainMenuManager::loadDance() { SceneManager::loadScene("danceScene"); }

// Volume is set on the listener, so it affects the whole game and not just the menu, and start()
// reads it back on the next visit.
void MainMenuManager::turnSoundOffButtonFunction() {
    AudioListener::setVolume(0);
    show(turnSoundOffButton, false);
    show(turnSoundOnButton, true);
}

void MainMenuManager::turnSoundOnButtonFunction() {
    playClickSound();
    AudioListener::setVolume(1);
    show(turnSoundOnButton, false);
    show(turnSoundOffButton, true);
}

// Leaves LevelsImage active so that its go-back animation can be seen; turnOffLevelImage() is what
// finally hides it.
void MainMenuManager::closeLevelsImageFunction() {
    playClickSound();
    show(Lights, true);
    show(Stockings, true);
    if (LevelsImage && LevelsImage->animator()) LevelsImage->animator()->play("Levels Image Go Back Animation");
    show(backToMenuButton, false);
}

void MainMenuManager::turnOffLevelImage() { show(LevelsImage, false); }

// Reverses closeLevelsImageFunction(): the image is activated before its animation is started, and
// the back button appears with it.
void MainMenuManager::showLevelsImage() {
    playClickSound();
    show(Lights, false);
    show(Stockings, false);
    show(LevelsImage, true);
    if (LevelsImage && LevelsImage->animator()) LevelsImage->animator()->play("Levels Image Come Animation");
    show(backToMenuButton, true);
}

// The link is read from the settings at each tap, so it can change without touching this text.
void MainMenuManager::shareButtonFunction() {
    playClickSound();
    ShareSheet::share("Frostjig", "Download Frostjig from PlayStore " + Settings::get("link.dance") + " ");
}

// The methods run through invoke, load and loadDance, are listed here alongside the button
// handlers.
void MainMenuManager::describe(ClassBuilder<MainMenuManager>& c) {
    c.field("TotalGifts", &MainMenuManager::TotalGifts)
        .state("turnSoundOnButton", &MainMenuManager::turnSoundOnButton)
        .state("turnSoundOffButton", &MainMenuManager::turnSoundOffButton)
        .state("LevelsImage", &MainMenuManager::LevelsImage)
        .state("LoadingPanel", &MainMenuManager::LoadingPanel)
        .state("Lights", &MainMenuManager::Lights)
        .state("Stockings", &MainMenuManager::Stockings)
        .state("backToMenuButton", &MainMenuManager::backToMenuButton)
        .op("playButtonFunction", &MainMenuManager::playButtonFunction)
        .op("danceButtonFunction", &MainMenuManager::danceButtonFunction)
        .op("turnSoundOffButtonFunction", &MainMenuManager::turnSoundOffButtonFunction)
        .op("turnSoundOnButtonFunction", &MainMenuManager::turnSoundOnButtonFunction)
        .op("closeLevelsImageFunction", &MainMenuManager::closeLevelsImageFunction)
        .op("turnOffLevelImage", &MainMenuManager::turnOffLevelImage)
        .op("showLevelsImage", &MainMenuManager::showLevelsImage)
        .op("shareButtonFunction", &MainMenuManager::shareButtonFunction)
        .op("load", &MainMenuManager::load)
        .op("loadDance", &MainMenuManager::loadDance)
        .op("playClickSound", &MainMenuManager::playClickSound);
}

}  // namespace hv
