/*
 * Supplies the packing game's settings to the shared frame and registers its component classes.
 * The frame reads the scene names, target and messages from this table and reaches the live count
 * and unlock flag through the functions in it, so the packing code itself holds no copy of them.
 */
#include "workshop/frame/WorkshopGame.h"

#include "app/PlayerPrefsManager.h"
#include "platform/Registry.h"
#include "workshop/packing/CatchingBox.h"
#include "workshop/packing/PackingGiftSceneObjectDestroyer.h"
#include "workshop/packing/PackingGiftsSceneManager.h"
#include "workshop/packing/PackingGiftsSceneScoreUpdater.h"

namespace hv {

namespace {
PlayerPrefsManager::Statics& P() { return PlayerPrefsManager::S(); }
}  // namespace

static void registerPackingGame(Registry& r) {
    HV_REGISTER(r, CatchingBox);
    HV_REGISTER(r, PackingGiftSceneObjectDestroyer);
    HV_REGISTER(r, PackingGiftsSceneManager);
    HV_REGISTER(r, PackingGiftsSceneScoreUpdater);
}

namespace WorkshopGames {

// Count and unlock flag are given as functions, so the saved-progress statics are looked up when
// asked for and not while this global is being built. The initialisers must keep the order of the
// fields in WorkshopGame. A cycle missing from dances, such as 4, has no dance of its own.
const WorkshopGame packing{
    .scene = "packingGiftsScene",
    .nextScene = "wrappingGiftsScene",
    .count = []() -> int32_t& { return P().packedGiftsCount; },
    .unlockFlag = [] { return &P().wrappingGiftsSceneIsUnlocked; },
    .countKey = "packedGiftsCount",
    .unlockKey = "wrappingGiftsSceneIsUnlocked",
    .target = 20,
    .awardFactor = 1,
    .startupDelay = 5,
    .scoreText = "Gifts Collected: ",
    .unlockedText = "Wrapping Gifts is open!",
    .startupObjects = {"LetsText", "LetsBackground", "ArrowImage"},
    .orientation = Orientation::LandscapeLeft,
    .clickSlot = 1,
    .unlockSlot = 2,
    .pauseSaves = PauseSaves::SaveAndFlush,
    .oncePerVisit = true,
    .registerComponents = registerPackingGame,
    .dances = {{1, "breakdance_1990_1"}, {2, "headspin_5"}, {3, "anon_dancing_7"}, {5, "hiphop_dancing_10"}, {11, "salsa_dancing_16"}},
};

}  // namespace WorkshopGames
}  // namespace hv
