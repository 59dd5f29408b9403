#include "common/GameComponents.h"
#include "platform/Registry.h"
#include "workshop/CatchingBox.h"
#include "workshop/PackingGiftSceneObjectDestroyer.h"
#include "workshop/PackingGiftsSceneManager.h"
#include "workshop/PackingGiftsSceneScoreUpdater.h"
#include "workshop/WorkshopButtons.h"
#include "workshop/WorkshopSounds.h"
#include "workshop/WrappingGiftsSceneManager.h"
#include "workshop/WrappingGiftsSceneMovingBox.h"
#include "workshop/craneSceneManager.h"
#include "workshop/craneSceneSackDestroyer.h"
#include "workshop/craneSceneScoreCounter.h"

namespace hv {

void registerWorkshopComponents(Registry& r) {
    addWorkshopSounds();
    HV_REGISTER(r, WorkshopButtons);
    HV_REGISTER(r, PackingGiftsSceneManager);
    HV_REGISTER(r, CatchingBox);
    HV_REGISTER(r, PackingGiftsSceneScoreUpdater);
    HV_REGISTER(r, PackingGiftSceneObjectDestroyer);
    HV_REGISTER(r, WrappingGiftsSceneManager);
    HV_REGISTER(r, WrappingGiftsSceneMovingBox);
    HV_REGISTER(r, craneSceneManager);
    HV_REGISTER(r, craneSceneScoreCounter);
    HV_REGISTER(r, craneSceneSackDestroyer);
}

}  // namespace hv
