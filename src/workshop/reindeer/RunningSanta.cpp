/*
 * Turns swipes into lane changes and shows the crash once S().isDead is raised.
 * ReindeerSceneHurdles raises that flag on contact, reindeerRunStep() then holds the movers still,
 * and the next update() here calls showCrash(). A lane change plays on the runner's own animator,
 * while galloping and dying play on the animator of its second child. start() clears the flag and
 * fetches the animator and sounds that the other methods rely on.
 */
#include "workshop/reindeer/RunningSanta.h"

#include "app/PlayerPrefsManager.h"
#include "common/input/SwipeManager.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Time.h"

namespace hv {

namespace {
// The runner's own sound list clicks with slot 0 (1 is the running sound).
const WorkshopGame& runnerGame() {
    // Copied on the first call and shared from then on, so the changed clickSlot leaves
    // WorkshopGames::reindeer as it was.
    static const WorkshopGame g = [] {
        WorkshopGame r = WorkshopGames::reindeer;
        r.clickSlot = 0;
        return r;
    }();
    return g;
}
Animator* figureAnimator(GameObject& runner) {
    // The figure is the child at index 1, so a runner with fewer than two children gives null, and
    // callers skip the animation.
    GameObject* figure = runner.childCount() > 1 ? runner.child(1) : nullptr;
    return figure ? figure->animator() : nullptr;
}
}  // namespace

RunningSanta::RunningSanta() : WorkshopFrame(runnerGame()) {}

void RunningSanta::start() {
    if (Animator* a = figureAnimator(gameObject())) a->play("Galloping");
    position = 0;
    ANIMATOR = gameObject().animator();
    S().isDead = false;
    ASource = gameObject().audioSources();
    farig = false;
}

void RunningSanta::update() {
    if (S().isDead) {
        // isDead stays raised after the crash, so farig keeps the panel, the sounds and
        // recordAdMoment() from being set off again on every tick.
        if (!farig) showCrash();
        return;
    }
    // Asked every tick so the detector sees each press, also while the game
    // stands still; a swipe then (paused, or the target's panel) moves nothing.
    bool left = SwipeManager::IsSwipingLeft();
    bool right = SwipeManager::IsSwipingRight();
    bool up = SwipeManager::IsSwipingUp();
    if (Time::timeScale() == 0) return;
    if (left) moveLeft();
    if (right) moveRight();
    if (up) jump();
}

void RunningSanta::showCrash() {
    farig = true;
    if (Animator* a = figureAnimator(gameObject())) a->play("Die");
    if (gameOverPanel) gameOverPanel->setActive(true);
    // Slot 1 is the running sound, which gives way to the sound in slot 2.
    playSlot(1, false);
    playSlot(2, true);
    if (gameOverPanel && gameOverPanel->animator()) gameOverPanel->animator()->play("pauseMenuAppearAnimation");
    if (pauseButton) pauseButton->setActive(false);
    PlayerPrefsManager::recordAdMoment();
}

// A missing animator counts as a change in progress. That makes moveLeft() and moveRight() return
// early, so they can use ANIMATOR without a null check of their own.
bool RunningSanta::changing() const { return !ANIMATOR || ANIMATOR->currentStateName() != "defaultState"; }

// The lane number changes as the animation starts, not when it ends, and changing() holds off
// further swipes until the animator is back in defaultState. From lane 1, two accepted left swipes
// give 0 and then -1; a third does nothing.
void RunningSanta::moveLeft() {
    if (S().isDead || changing()) return;
    if (position == 1) {
        ANIMATOR->play("reindeerMoveToMidFromRight");
        position = 0;
    } else if (position == 0) {
        ANIMATOR->play("reindeerMoveToLeftFromMid");
        position = -1;
    }
}

// Mirror of moveLeft(): from lane -1 the steps are 0 and then 1, where a further right swipe has
// no effect.
void RunningSanta::moveRight() {
    if (S().isDead || changing()) return;
    if (position == -1) {
        ANIMATOR->play("reindeerMoveToMidFromLeft");
        position = 0;
    } else if (position == 0) {
        ANIMATOR->play("reindeerMoveToRightFromMid");
        position = 1;
    }
}

void RunningSanta::pauseFunction() {
    WorkshopFrame::pauseFunction();
    // pauseState() is read after the base call, so the running sound follows the state that call
    // leaves behind.
    playSlot(1, !pauseState());
}

void RunningSanta::playSlot(int slot, bool on) {
    // A sound list that is too short or has an empty slot means silence. The slot itself must not
    // be negative, as that is not checked.
    if (slot >= static_cast<int>(ASource.size()) || !ASource[slot]) return;
    if (on)
        ASource[slot]->play();
    else
        ASource[slot]->stop();
}

void RunningSanta::describe(ClassBuilder<RunningSanta>& c) {
    using M = RunningSanta;
    c.state("position", &M::position)
        .computed("ANIMATOR", [](const M& m) { return m.ANIMATOR ? m.ANIMATOR->currentStateName() : std::string(); })
        .state("farig", &M::farig)
        .field("gameOverPanel", &M::gameOverPanel)
        .field("pauseButton", as<M>(&WorkshopFrame::pauseButton))
        .field("pausePanel", as<M>(&WorkshopFrame::pausePanel))
        .computed("ASource", [](const M& m) { return m.clipNames(); })
        .classField("isDead", &Statics::isDead)
        .classField("jumpForce", &Statics::jumpForce)
        .op("moveLeft", &M::moveLeft)
        .op("moveRight", &M::moveRight)
        .op("jump", &M::jump)
        .op("pauseFunction", &M::pauseFunction);
}

}  // namespace hv
