/*
 * Runs the crane's hook: throwGift releases the hanging sack and schedules makeNewSack, which
 * hangs the next one. The hook's child list is the state that links the two.
 */
#include "workshop/crane/craneSceneManager.h"

#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace hv {

// The address of dropButton is stored, not its value, so showControls sees whatever object is
// assigned later.
craneSceneManager::craneSceneManager() : WorkshopFrame(WorkshopGames::crane) { pauseHides = {&dropButton}; }

// frameStart is not called here; craneSceneScoreCounter calls it and so resets the sledge count.
void craneSceneManager::start() {
    ownPause = false;
    ASource = gameObject().audioSources();
    Time::setTimeScale(1);
    sack = Resources::load("craneSceneFullSack");
}

void craneSceneManager::update() { backKey(); }

void craneSceneManager::throwGift() {
    playSound(1);
    // Nothing hangs in the second after a drop: the press only clicks.
    if (gameObject().childCount() == 0) return;
    // Gravity goes on before detaching, because afterwards the sack can no longer be reached as
    // child 0.
    if (Rigidbody* rb = gameObject().child(0)->rigidbody()) rb->setUseGravity(true);
    transform().detachChildren();
    invoke("makeNewSack", 1);
}

void craneSceneManager::makeNewSack() {
    // The hook's transform is passed as parent, so throwGift finds the new sack among its
    // children.
    newSack = Objects::instantiate(sack, transform().position(), transform().rotation(), &transform());
}

void craneSceneManager::ButtonOff() {
    if (pauseButton) pauseButton->setActive(false);
}

void craneSceneManager::describe(ClassBuilder<craneSceneManager>& c) {
    using M = craneSceneManager;
    c.state("isPaused", as<M>(&WorkshopFrame::ownPause))
        .computed("ASource", [](const M& m) { return m.clipNames(); })
        .state("sack", &M::sack)
        .state("newSack", &M::newSack)
        .field("pausePanel", as<M>(&WorkshopFrame::pausePanel))
        .field("pauseButton", as<M>(&WorkshopFrame::pauseButton))
        .field("dropButton", &M::dropButton)
        .op("throwGift", &M::throwGift)
        .op("makeNewSack", &M::makeNewSack)
        .op("ButtonOff", &M::ButtonOff)
        .op("pauseFunction", &WorkshopFrame::pauseFunction)
        .op("goToMainMenuFunction", &WorkshopFrame::goToMainMenuFunction)
        .op("restartFunction", &WorkshopFrame::restartFunction)
        .op("danceButtonFunction", &WorkshopFrame::danceButtonFunction);
}

}  // namespace hv
