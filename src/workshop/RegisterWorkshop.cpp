/*
 * Enters the workshop games' component classes in the registry it is given, and adds the workshop
 * sounds and sack pictures on the way. Everything happens in one function that the caller runs
 * with its own Registry.
 */
#include "common/GameComponents.h"
#include "platform/Registry.h"
#include "workshop/CatchingBox.h"
#include "workshop/PackingGiftSceneObjectDestroyer.h"
#include "workshop/PackingGiftsSceneManager.h"
#include "workshop/PackingGiftsSceneScoreUpdater.h"
#include "workshop/ReindeerSceneCarrortSound.h"
#include "workshop/ReindeerSceneCarrot.h"
#include "workshop/ReindeerSceneCarrotDestroyer.h"
#include "workshop/ReindeerSceneFence.h"
#include "workshop/ReindeerSceneHurdles.h"
#include "workshop/ReindeerSceneManager.h"
#include "workshop/RunningSanta.h"
#include "workshop/SackPictures.h"
#include "workshop/SantaSackSceneConveyorBox.h"
#include "workshop/SantaSackSceneManager.h"
#include "workshop/SantaSackSceneOpenSack.h"
#include "workshop/WorkshopButtons.h"
#include "workshop/WorkshopSounds.h"
#include "workshop/WrappingGiftsSceneCue.h"
#include "workshop/WrappingGiftsSceneManager.h"
#include "workshop/WrappingGiftsSceneMovingBox.h"
#include "workshop/craneSceneManager.h"
#include "workshop/craneSceneSackDestroyer.h"
#include "workshop/craneSceneScoreCounter.h"
#include "workshop/santaSackSceneElfs.h"
#include "workshop/santaSackSceneGiftDestroyer.h"

namespace hv {

// Being listed matters for more than creating components: WorkshopButtons::forward looks a manager
// up in the registry by class name and passes over a class it does not find there.
void registerWorkshopComponents(Registry& r) {
    addWorkshopSounds();
    HV_REGISTER(r, WorkshopButtons);
    // From here the classes are grouped by game: packing, wrapping, crane, sack, reindeer. This is
    // not the order of play, which WorkshopGames::chain keeps and where the sack game comes before
    // the crane.
    HV_REGISTER(r, PackingGiftsSceneManager);
    HV_REGISTER(r, CatchingBox);
    HV_REGISTER(r, PackingGiftsSceneScoreUpdater);
    HV_REGISTER(r, PackingGiftSceneObjectDestroyer);
    HV_REGISTER(r, WrappingGiftsSceneCue);
    HV_REGISTER(r, WrappingGiftsSceneManager);
    HV_REGISTER(r, WrappingGiftsSceneMovingBox);
    HV_REGISTER(r, craneSceneManager);
    HV_REGISTER(r, craneSceneScoreCounter);
    HV_REGISTER(r, craneSceneSackDestroyer);
    addSackPictures();
    HV_REGISTER(r, SantaSackSceneManager);
    HV_REGISTER(r, SantaSackSceneConveyorBox);
    HV_REGISTER(r, SantaSackSceneOpenSack);
    HV_REGISTER(r, santaSackSceneGiftDestroyer);
    HV_REGISTER(r, santaSackSceneElfs);
    HV_REGISTER(r, ReindeerSceneManager);
    HV_REGISTER(r, RunningSanta);
    HV_REGISTER(r, ReindeerSceneCarrot);
    HV_REGISTER(r, ReindeerSceneHurdles);
    HV_REGISTER(r, ReindeerSceneFence);
    HV_REGISTER(r, ReindeerSceneCarrortSound);
    HV_REGISTER(r, ReindeerSceneCarrotDestroyer);
}

}  // namespace hv
