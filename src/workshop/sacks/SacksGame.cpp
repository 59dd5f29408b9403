/*
 * Describes the sack game to the workshop frame as one constant record and registers its
 * components and picture. SantaSackSceneManager passes the record to its WorkshopFrame base, and
 * registerSacksGame() is reached through the record's registerComponents entry.
 */
#include "workshop/frame/WorkshopGame.h"

#include "app/PlayerPrefsManager.h"
#include "platform/Registry.h"
#include "workshop/sacks/SackPictures.h"
#include "workshop/sacks/SantaSackSceneConveyorBox.h"
#include "workshop/sacks/SantaSackSceneManager.h"
#include "workshop/sacks/SantaSackSceneOpenSack.h"
#include "workshop/sacks/santaSackSceneElfs.h"
#include "workshop/sacks/santaSackSceneGiftDestroyer.h"

namespace hv {

namespace {
PlayerPrefsManager::Statics& P() { return PlayerPrefsManager::S(); }
}  // namespace

static void registerSacksGame(Registry& r) {
    addSackPictures();
    HV_REGISTER(r, SantaSackSceneManager);
    HV_REGISTER(r, SantaSackSceneConveyorBox);
    HV_REGISTER(r, SantaSackSceneOpenSack);
    HV_REGISTER(r, santaSackSceneGiftDestroyer);
    HV_REGISTER(r, santaSackSceneElfs);
}

namespace WorkshopGames {

// Designated initialisers must keep the order in which WorkshopGame declares its fields, and a
// field left out takes its default. The count and unlockFlag lambdas look up the player's data
// when called, not when this constant is built. count returns a reference to sackCount, the same
// number sendSack() raises, so five sends from zero reach the target.
const WorkshopGame sack{
    .scene = "santaSackScene",
    .nextScene = "craneScene",
    .count = []() -> int32_t& { return P().sackCount; },
    .unlockFlag = [] { return &P().craneSceneIsUnlocked; },
    .countKey = "sackCount",
    .unlockKey = "craneSceneIsUnlocked",
    .target = 5,
    .awardFactor = 10,
    .startupDelay = 3,
    .scoreText = "Sacks Sent: ",
    .unlockedText = "Crane Loading is open!",
    .startupObjects = {"LetsText", "LetsBackground"},
    .orientation = Orientation::Portrait,
    .clickSlot = 1,
    .unlockSlot = 2,
    .sharedPause = false,
    .danceClicks = false,
    .registerComponents = registerSacksGame,
    .dances = {{1, "breakdance_ending_3"}, {2, "headspin_start_6"}},
};

}  // namespace WorkshopGames
}  // namespace hv
