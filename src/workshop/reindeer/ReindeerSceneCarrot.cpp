/*
 * Moves a carrot through the run step on each update and settles how it ends. Eaten by the
 * reindeer, it scores at once, asks for the crunch and fades before it goes; missed, it is removed
 * on meeting the destroyer or on passing z = -500. These endings share removeNow, which keeps the
 * manager's carrot count in step.
 */
#include "workshop/reindeer/ReindeerSceneCarrot.h"

#include "platform/Animator.h"
#include "platform/Log.h"
#include "workshop/reindeer/ReindeerSceneCarrortSound.h"
#include "workshop/reindeer/ReindeerSceneManager.h"
#include "workshop/reindeer/ReindeerSceneMotion.h"

namespace hv {

namespace {
bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
}  // namespace

void ReindeerSceneCarrot::update() {
    reindeerRunStep(transform());
    if (transform().position().z < -500) removeNow();
}

void ReindeerSceneCarrot::onTriggerEnter(GameObject& other) {
    Log::debug("carrot met " + other.name());
    // Names are matched by their beginning, so "Reindeer 2" would count as well.
    if (startsWith(other.name(), "Reindeer")) {
        // One carrot feeds the reindeer once, however often it brushes it
        // while it fades; and a crashed reindeer eats nothing.
        if (eaten || RunningSanta::S().isDead) return;
        eaten = true;
        if (Animator* a = gameObject().animator()) a->play("carrotDisappearAnimation");
        ReindeerSceneCarrortSound::S().play = true;
        ++ReindeerSceneManager::S().points;
        // The removal waits 1.5 so that the disappearing animation can be seen; eaten guards the
        // score meanwhile.
        invoke("destroyCarrot", 1.5f);
    } else if (startsWith(other.name(), "carrotDestroyer")) {
        removeNow();
    }
}

void ReindeerSceneCarrot::destroyCarrot() { removeNow(); }

// Lowers the manager's count together with the removal; destroying a carrot by another way would
// leave that count too high.
void ReindeerSceneCarrot::removeNow() {
    --ReindeerSceneManager::S().carrotCount;
    Objects::destroy(&gameObject());
}

void ReindeerSceneCarrot::describe(ClassBuilder<ReindeerSceneCarrot>& c) {
    c.state("eaten", &ReindeerSceneCarrot::eaten).op("destroyCarrot", &ReindeerSceneCarrot::destroyCarrot);
}

}  // namespace hv
