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
}

}  // namespace hv
