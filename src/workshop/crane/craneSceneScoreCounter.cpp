/*
 * Loads sacks onto the sledge and sends it off when three are aboard. onTriggerEnter only counts
 * and shows the sacks; update notices a full sledge or too many drops and acts on it. A departure
 * then runs through timed calls, from sendSledge to turnOffSacks to playReindeerIdle. The drops
 * come from craneSceneSackDestroyer through the class-wide droppedGifts.
 */
#include "workshop/crane/craneSceneScoreCounter.h"

#include "app/PlayerPrefsManager.h"
#include "platform/Animator.h"
#include "workshop/frame/DropCounter.h"

namespace hv {

namespace {
// The counter's sound list clicks with slot 4 (the game-over sound), not the
// hook's slot 1, which here is the sledge's departure.
const WorkshopGame& counterGame() {
    // The crane row is copied on first use, so the copy does not depend on the order in which
    // source files initialise their globals. Being static, it outlives the components built from
    // it.
    static const WorkshopGame g = [] {
        WorkshopGame c = WorkshopGames::crane;
        c.clickSlot = 4;
        return c;
    }();
    return g;
}
void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
void playOn(GameObject* o, const char* state) {
    if (Animator* a = o ? o->animator() : nullptr) a->play(state);
}
}  // namespace

craneSceneScoreCounter::craneSceneScoreCounter() : WorkshopFrame(counterGame()) {}

void craneSceneScoreCounter::start() {
    // frameStart zeroes the sledge count and fills ASource, so it must come before refreshScore
    // and any playSound.
    frameStart();
    sack_1 = Objects::find("_sack-1");
    sack_2 = Objects::find("_sack-2");
    sack_3 = Objects::find("_sack-3");
    ReindeerMover = Objects::find("ReindeerMover");
    show(sack_1.get(), false);
    show(sack_2.get(), false);
    show(sack_3.get(), false);
    sackCount = 0;
    // The tally is class-wide, not part of this object, so without the reset a new round would
    // begin with the previous round's drops.
    S().droppedGifts = 0;
    refreshScore();  // "Sledges Loaded: 00" from the start, not a blank until the first sledge
}

void craneSceneScoreCounter::onTriggerEnter(GameObject& other) {
    // A prefix test, so copies whose names carry a suffix after the template's name count as well.
    if (other.name().rfind("craneSceneFullSack", 0) != 0) return;
    Objects::destroy(&other);
    GameObject* pictures[] = {sack_1.get(), sack_2.get(), sack_3.get()};
    // sackCount is still the number loaded before this sack, so the first shows pictures[0]. The
    // bounds guard the array when another sack lands before update has emptied the count.
    if (sackCount >= 0 && sackCount < 3) show(pictures[sackCount], true);
    playSound(0);
    ++sackCount;
}

void craneSceneScoreCounter::update() {
    if (ownGameOver) return;
    // The third drop brings the tally to 3, which is over the limit of 2. gameOverWith sets
    // ownGameOver, so later updates return at once and the panel and sound are not started again.
    if (DropCounter::over(S().droppedGifts)) {
        gameOverWith(GameOverPanel.get(), pauseButton.get(), ownGameOver, ASource.size() > 4 ? ASource[4] : nullptr);
    }
    if (sackCount >= 3) sendSledge();
}

void craneSceneScoreCounter::sendSledge() {
    // Cleared at once, so that the next update does not send the same load again.
    sackCount = 0;
    playOn(ReindeerMover.get(), "reindeerMoveAnimation");
    if (ReindeerMover && ReindeerMover->childCount() > 0) playOn(ReindeerMover->child(0), "Galloping");
    playSound(1);
    playSound(2);
    // The pictures go after three seconds and the idle state follows two seconds later, so the
    // departure sounds are stopped five seconds after the start.
    invoke("turnOffSacks", 3);
    // Raised before the next two calls, since both read this value through the game's table: the
    // tenth sledge shows as 10 and unlocks in the same step.
    ++PlayerPrefsManager::S().sledgeCount;
    refreshScore();
    reachTarget();
}

void craneSceneScoreCounter::turnOffSacks() {
    show(sack_1.get(), false);
    show(sack_2.get(), false);
    show(sack_3.get(), false);
    playOn(ReindeerMover.get(), "reindeerMoveAnimation2");
    invoke("playReindeerIdle", 2);
}

void craneSceneScoreCounter::stopDepartureSounds() {
    // These are the two slots sendSledge starts. A missing or null source is passed over.
    for (int slot : {1, 2})
        if (slot < static_cast<int>(ASource.size()) && ASource[slot]) ASource[slot]->stop();
}

void craneSceneScoreCounter::playReindeerIdle() {
    stopDepartureSounds();
    if (ReindeerMover && ReindeerMover->childCount() > 0) playOn(ReindeerMover->child(0), "Idle");
}

void craneSceneScoreCounter::describe(ClassBuilder<craneSceneScoreCounter>& c) {
    using M = craneSceneScoreCounter;
    c.state("time", as<M>(&WorkshopFrame::time))
        .computed("ASource", [](const M& m) { return m.clipNames(); })
        .field("LevelUnlockedPanel", as<M>(&WorkshopFrame::LevelUnlockedPanel))
        .state("letsText", as<M>(&WorkshopFrame::letsText))
        .state("letsBackground", as<M>(&WorkshopFrame::letsBackground))
        .field("pauseButton", as<M>(&WorkshopFrame::pauseButton))
        .field("score", as<M>(&WorkshopFrame::score))
        .field("scoreBar", as<M>(&WorkshopFrame::progressBar))
        .field("GameOverPanel", &M::GameOverPanel)
        .state("gameOver", as<M>(&WorkshopFrame::ownGameOver))
        .state("sack_1", &M::sack_1)
        .state("sack_2", &M::sack_2)
        .state("sack_3", &M::sack_3)
        .state("ReindeerMover", &M::ReindeerMover)
        .state("sackCount", &M::sackCount)
        .classField("droppedGifts", &Statics::droppedGifts)
        .op("continueFunction", &WorkshopFrame::continueFunction)
        .op("nextLevel", &WorkshopFrame::nextLevel)
        .op("turnOffStartupMessage", &WorkshopFrame::turnOffStartupMessage)
        .op("saveGifts", &WorkshopFrame::saveGifts)
        .op("turnOffSacks", &M::turnOffSacks)
        .op("playReindeerIdle", &M::playReindeerIdle);
}

}  // namespace hv
