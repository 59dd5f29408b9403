/*
 * Turns a fallen sack into a lost life by handing it to a DropCounter.
 */
#include "workshop/crane/craneSceneSackDestroyer.h"

#include "workshop/crane/craneSceneScoreCounter.h"
#include "workshop/frame/DropCounter.h"

namespace hv {

void craneSceneSackDestroyer::onTriggerEnter(GameObject& other) {
    // The DropCounter is a temporary without memory; the tally lives in craneSceneScoreCounter's
    // statics, where that class's update tests it.
    DropCounter{"craneSceneFullSack", &craneSceneScoreCounter::S().droppedGifts, life1.get(), life2.get(), life3.get(), &gameObject()}
        .enter(other);
}

void craneSceneSackDestroyer::describe(ClassBuilder<craneSceneSackDestroyer>& c) {
    c.field("life1", &craneSceneSackDestroyer::life1)
        .field("life2", &craneSceneSackDestroyer::life2)
        .field("life3", &craneSceneSackDestroyer::life3);
}

}  // namespace hv
