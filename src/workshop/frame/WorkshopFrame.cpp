/*
 * Carries the steps the workshop games share, from the start of a visit through pause, score and
 * unlocking to the change of scene, with the differences read from the game's table. frameStart
 * has to run first, since it resets the count and flags and collects the sounds the other methods
 * use. A game raises its count itself, then calls refreshScore and either reachTarget or endPass.
 * Pausing, unlocking and losing all stop time by setting the global time scale to 0.
 */
#include "workshop/frame/WorkshopFrame.h"

#include <cstdio>

#include "app/PlayerPrefsManager.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "workshop/packing/PackingGiftsStatics.h"

namespace hv {

namespace {
void setActive(GameObject* o, bool a) {
    if (o) o->setActive(a);
}
// Without an animator the panel is simply switched: the appear state shows it and any other state
// hides it.
void playState(GameObject* o, const char* state) {
    if (!o) return;
    if (Animator* a = o->animator())
        a->play(state);
    else
        o->setActive(std::string(state) == "pauseMenuAppearAnimation");
}
}  // namespace

// Returned by reference, so callers read and write whichever flag the game's table selects.
bool& WorkshopFrame::pauseState() { return game->sharedPause ? sharedPauseFlag() : ownPause; }

std::string WorkshopFrame::twoDigits(int32_t n) {
    char buf[16];
    // Pads to at least two digits and never cuts: 7 gives "07" and 120 gives "120".
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// The cycle number must match exactly. In the crane table cycle 3 gives "anon_dancing_8", while
// cycle 2 gives an empty string, which callers take as no dance to unlock.
std::string WorkshopFrame::danceFor(const WorkshopGame& g, int32_t cycle) {
    auto it = g.dances.find(cycle);
    return it == g.dances.end() ? "" : it->second;
}

std::vector<std::string> WorkshopFrame::clipNames() const {
    std::vector<std::string> out;
    for (auto* s : ASource) out.push_back(s ? s->clip : "");
    return out;
}

void WorkshopFrame::playSound(int slot) {
    if (slot >= 0 && slot < static_cast<int>(ASource.size()) && ASource[slot]) ASource[slot]->play();
}

void WorkshopFrame::frameStart() {
    if (game->orientation) Screen::setOrientation(*game->orientation);
    // Child 1 is the part that reachTarget and endPass switch on when a dance is won, so it has to
    // start hidden.
    if (LevelUnlockedPanel && LevelUnlockedPanel->childCount() > 1) LevelUnlockedPanel->child(1)->setActive(false);
    time = Store::getInt("time", 1);
    game->count() = 0;
    gameOverFlag() = false;
    pauseState() = false;
    passEnded = false;
    // Pause, unlock and game over leave the scale at 0, and restartFunction loads the scene
    // without restoring it, so a new visit would start frozen without this.
    Time::setTimeScale(1);
    ASource = gameObject().audioSources();
    Ref<GameObject>* startup[] = {&letsText, &letsBackground, &arrowImage};
    // Names are matched to fields by position, at most three. The crane game lists two, so its
    // arrowImage is not looked up.
    for (size_t i = 0; i < game->startupObjects.size() && i < 3; ++i) *startup[i] = Objects::find(game->startupObjects[i]);
    setActive(LevelUnlockedPanel.get(), false);
    if (LevelUnlockedPanel)
        if (GameObject* m = LevelUnlockedPanel->find("Card/Message"); m && m->ui()) m->ui()->setText(game->unlockedText);
    if (progressBar && progressBar->ui()) progressBar->ui()->setFill(0);
    invoke("turnOffStartupMessage", game->startupDelay);
}

void WorkshopFrame::backKey() {
    if (!game->backKey || !Input::getKey(Key::Escape)) return;
    PlayerPrefsManager::savePlayerPrefs();
    SceneManager::loadScene("menuScene");
}

void WorkshopFrame::turnOffStartupMessage() {
    setActive(letsText.get(), false);
    setActive(letsBackground.get(), false);
    setActive(arrowImage.get(), false);
}

void WorkshopFrame::showControls(bool show) {
    setActive(pauseButton.get(), show);
    // The entries point at the Ref members themselves, so a control assigned after construction is
    // still found.
    for (auto* r : pauseHides) setActive(r->get(), show);
}

void WorkshopFrame::pauseFunction() {
    playSound(game->clickSlot);
    // One operation serves both directions: a press while paused resumes and returns early,
    // without saving.
    bool& paused = pauseState();
    if (paused) {
        paused = false;
        playState(pausePanel.get(), "pauseMenuFadeAnimation");
        Time::setTimeScale(1);
        showControls(true);
        return;
    }
    // Saved first, then made durable, so the flush holds what was just written.
    if (game->pauseSaves != PauseSaves::Nothing) PlayerPrefsManager::savePlayerPrefs();
    if (game->pauseSaves == PauseSaves::SaveAndFlush) Store::save();
    paused = true;
    Time::setTimeScale(0);
    playState(pausePanel.get(), "pauseMenuAppearAnimation");
    showControls(false);
}

bool WorkshopFrame::reachTarget() {
    if (!game->unlockFlag) return false;
    bool* unlocked = game->unlockFlag();
    // The unlock flag makes this a single event: further items past the target return here, and
    // play can go on after continueFunction. With oncePerVisit set, showed blocks a repeat as
    // well.
    if (game->count() < game->target || *unlocked || (game->oncePerVisit && showed)) return false;
    if (game->oncePerVisit) showed = true;
    *unlocked = true;
    setActive(LevelUnlockedPanel.get(), true);
    Time::setTimeScale(0);
    setActive(pauseButton.get(), false);
    playSound(game->unlockSlot);
    // Saved after the flag is set, so the save already sees the game as unlocked.
    PlayerPrefsManager::savePlayerPrefs();
    if (std::string dance = danceFor(*game, time); !dance.empty()) {
        Store::setInt(dance, 1);
        if (LevelUnlockedPanel && LevelUnlockedPanel->childCount() > 1) LevelUnlockedPanel->child(1)->setActive(true);
    }
    saveGifts();
    PlayerPrefsManager::recordAdMoment();
    return true;
}

// A missing total counts as 0. With 10 sledges and a factor of 3, a stored 50 becomes 80.
void WorkshopFrame::saveGifts() { Store::setInt("TotalGifts", Store::getInt("TotalGifts", 0) + game->count() * game->awardFactor); }

void WorkshopFrame::endPass() {
    // passEnded keeps later calls from ending the cycle twice; frameStart clears it for the next
    // visit. No unlock flag is consulted, so a pass can end again on another visit.
    if (passEnded || game->count() < game->target) return;
    passEnded = true;
    setActive(LevelUnlockedPanel.get(), true);
    playSound(game->unlockSlot);
    Time::setTimeScale(0);
    setActive(pauseButton.get(), false);
    if (std::string dance = danceFor(*game, time); !dance.empty()) {
        Store::setInt(dance, 1);
        if (LevelUnlockedPanel && LevelUnlockedPanel->childCount() > 1) LevelUnlockedPanel->child(1)->setActive(true);
    }
    Store::setInt("time", time);  // endCycle raises the stored cycle this visit began with
    PlayerPrefsManager::endCycle();
    PlayerPrefsManager::recordAdMoment();
}

void WorkshopFrame::refreshScore() {
    int32_t n = game->count();
    if (score && score->ui()) score->ui()->setText(game->scoreText + twoDigits(n));
    // The casts avoid integer division, which would leave the bar empty until the target: 5 of 10
    // gives 0.5. The target must not be zero.
    if (progressBar && progressBar->ui()) progressBar->ui()->setFill(static_cast<float>(n) / static_cast<float>(game->target));
}

// The panel, flag and sound come from the caller, and the pauseButton parameter hides the member
// of that name. Null objects and a null sound are allowed.
void WorkshopFrame::gameOverWith(GameObject* panel, GameObject* pauseButton, bool& flag, AudioSource* sound) {
    playState(panel, "pauseMenuAppearAnimation");
    setActive(pauseButton, false);
    flag = true;
    Time::setTimeScale(0);
    if (sound) sound->play();
    PlayerPrefsManager::recordAdMoment();
}

void WorkshopFrame::continueFunction() {
    // Undoes the stop made by reachTarget, so play resumes in the same scene with the count kept.
    Time::setTimeScale(1);
    setActive(pauseButton.get(), true);
    playSound(game->clickSlot);
    setActive(LevelUnlockedPanel.get(), false);
}

void WorkshopFrame::nextLevel() {
    playSound(game->clickSlot);
    SceneManager::loadScene(game->nextScene);
}

void WorkshopFrame::restartFunction() {
    playSound(game->clickSlot);
    if (game->restartSaves) PlayerPrefsManager::savePlayerPrefs();
    SceneManager::loadScene(game->scene);
}

void WorkshopFrame::goToMainMenuFunction() {
    playSound(game->clickSlot);
    if (game->menuStep == MenuStep::Save)
        PlayerPrefsManager::savePlayerPrefs();
    else
        PlayerPrefsManager::loadPlayerPrefs();
    SceneManager::loadScene("northpolemenu");
}

void WorkshopFrame::danceButtonFunction() {
    if (game->danceClicks) playSound(game->clickSlot);
    SceneManager::loadScene("danceScene");
}

}  // namespace hv
