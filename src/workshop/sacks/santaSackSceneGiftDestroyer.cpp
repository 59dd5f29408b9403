/*
 * Passes each collision to a DropCounter along with the name conveyorBox, the three life objects
 * and this floor. The counter is a temporary, so the running total is kept in the manager's
 * droppedGifts, which its update() checks for the end of the game.
 */
#include "workshop/sacks/santaSackSceneGiftDestroyer.h"

#include "workshop/frame/DropCounter.h"
#include "workshop/sacks/SantaSackSceneManager.h"

namespace hv {

void santaSackSceneGiftDestroyer::onCollisionEnter(GameObject& other) {
    DropCounter{"conveyorBox", &SantaSackSceneManager::S().droppedGifts, life1.get(), life2.get(), life3.get(), &gameObject()}.enter(other);
}

void santaSackSceneGiftDestroyer::describe(ClassBuilder<santaSackSceneGiftDestroyer>& c) {
    c.field("life1", &santaSackSceneGiftDestroyer::life1)
        .field("life2", &santaSackSceneGiftDestroyer::life2)
        .field("life3", &santaSackSceneGiftDestroyer::life3);
}

}  // namespace hv
