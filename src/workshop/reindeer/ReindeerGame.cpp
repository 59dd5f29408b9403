/*
 * Supplies the reindeer run's settings to the shared frame and registers its component classes. It
 * differs from the packing game in keeping its count in the scene manager's statics and in having
 * no next game to unlock.
 */
#include "workshop/frame/WorkshopGame.h"

#include "platform/Registry.h"
#include "workshop/reindeer/ReindeerSceneCarrortSound.h"
#include "workshop/reindeer/ReindeerSceneCarrot.h"
#include "workshop/reindeer/ReindeerSceneCarrotDestroyer.h"
#include "workshop/reindeer/ReindeerSceneFence.h"
#include "workshop/reindeer/ReindeerSceneHurdles.h"
#include "workshop/reindeer/ReindeerSceneManager.h"
#include "workshop/reindeer/RunningSanta.h"

namespace hv {

static void registerReindeerGame(Registry& r) {
    HV_REGISTER(r, ReindeerSceneManager);
    HV_REGISTER(r, RunningSanta);
    HV_REGISTER(r, ReindeerSceneCarrot);
    HV_REGISTER(r, ReindeerSceneHurdles);
    HV_REGISTER(r, ReindeerSceneFence);
    HV_REGISTER(r, ReindeerSceneCarrortSound);
    HV_REGISTER(r, ReindeerSceneCarrotDestroyer);
}

namespace WorkshopGames {

// The null unlock flag makes a win end the pass, and the null keys keep the carrot count out of
// the store. The next scene is the packing game, which closes the circle. Settings not listed keep
// their defaults, so this game uses the shared pause flag. Dances are unlocked in cycles 5 and 9
// alone.
const WorkshopGame reindeer{
    .scene = "runningReindeerScene",
    .nextScene = "packingGiftsScene",
    .count = []() -> int32_t& { return ReindeerSceneManager::S().points; },
    .unlockFlag = nullptr,
    .countKey = nullptr,
    .unlockKey = nullptr,
    .target = 30,
    .awardFactor = 0,
    .startupDelay = 3,
    .scoreText = "Carrots: ",
    .unlockedText = "A new workshop round begins!",
    .startupObjects = {},
    .orientation = Orientation::Portrait,
    .clickSlot = 1,
    .unlockSlot = 2,
    .pauseSaves = PauseSaves::Nothing,
    .backKey = false,
    .restartSaves = false,
    .menuStep = MenuStep::Reload,
    .registerComponents = registerReindeerGame,
    .dances = {{5, "hiphop_dancing_11"}, {9, "salsa_dancing_15"}},
};

}  // namespace WorkshopGames
}  // namespace hv
