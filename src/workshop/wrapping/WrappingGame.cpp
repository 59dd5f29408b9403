/*
 * Describes the gift wrapping game to the workshop frame as one constant record and lists the
 * components its scene needs. The record names the sack scene as the next one and points to the
 * flag that unlocks it.
 */
#include "workshop/frame/WorkshopGame.h"

#include "app/PlayerPrefsManager.h"
#include "platform/Registry.h"
#include "workshop/wrapping/WrappingGiftsSceneCue.h"
#include "workshop/wrapping/WrappingGiftsSceneManager.h"
#include "workshop/wrapping/WrappingGiftsSceneMovingBox.h"

namespace hv {

namespace {
PlayerPrefsManager::Statics& P() { return PlayerPrefsManager::S(); }
}  // namespace

static void registerWrappingGame(Registry& r) {
    HV_REGISTER(r, WrappingGiftsSceneManager);
    HV_REGISTER(r, WrappingGiftsSceneMovingBox);
    HV_REGISTER(r, WrappingGiftsSceneCue);
}

namespace WorkshopGames {

// The lambdas reach the player's data when they are called, so building this constant does not
// touch it. count returns a reference, so a write through it changes wrappedGiftsCount itself. The
// doubled Santa in the unlock name appears in both the field and the key; keep the key as it is
// spelled.
const WorkshopGame wrapping{
    .scene = "wrappingGiftsScene",
    .nextScene = "santaSackScene",
    .count = []() -> int32_t& { return P().wrappedGiftsCount; },
    .unlockFlag = [] { return &P().santaSantaSackSceneIsUnlocked; },
    .countKey = "wrappedGiftsCount",
    .unlockKey = "santaSantaSackSceneIsUnlocked",
    .target = 20,
    .awardFactor = 1,
    .startupDelay = 3,
    .scoreText = "Gifts Wrapped: ",
    .unlockedText = "Filling Sacks is open!",
    .startupObjects = {"LetsText"},
    .orientation = Orientation::LandscapeLeft,
    .clickSlot = 1,
    .unlockSlot = 3,
    .oncePerVisit = true,
    .registerComponents = registerWrappingGame,
    .dances = {{1, "breakdance_ending_2"}, {4, "anon_dancing_9"}},
};

}  // namespace WorkshopGames
}  // namespace hv
