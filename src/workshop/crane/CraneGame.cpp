/*
 * Defines the crane game's row in the workshop chain, a constant table from which WorkshopFrame
 * takes its scenes, sounds, target and award. The count and unlock entries are functions that
 * reach into PlayerPrefsManager's statics, so the frame works on the live values.
 */
#include "workshop/frame/WorkshopGame.h"

#include "app/PlayerPrefsManager.h"
#include "platform/Registry.h"
#include "workshop/crane/craneSceneManager.h"
#include "workshop/crane/craneSceneSackDestroyer.h"
#include "workshop/crane/craneSceneScoreCounter.h"

namespace hv {

namespace {
PlayerPrefsManager::Statics& P() { return PlayerPrefsManager::S(); }
}  // namespace

static void registerCraneGame(Registry& r) {
    HV_REGISTER(r, craneSceneManager);
    HV_REGISTER(r, craneSceneScoreCounter);
    HV_REGISTER(r, craneSceneSackDestroyer);
}

namespace WorkshopGames {

// Three sacks make a sledge, so the target of 10 takes 30 sacks, and saveGifts then adds 10 * 3 =
// 30. The dances are keyed by cycle; cycle 2, for example, has none.
const WorkshopGame crane{
    .scene = "craneScene",
    .nextScene = "runningReindeerScene",
    .count = []() -> int32_t& { return P().sledgeCount; },
    .unlockFlag = [] { return &P().reindeerSceneIsUnlocked; },
    .countKey = "sledgeCount",
    .unlockKey = "reindeerSceneIsUnlocked",
    .target = 10,
    .awardFactor = 3,
    .startupDelay = 3,
    .scoreText = "Sledges Loaded: ",
    .unlockedText = "Reindeer Run is open!",
    .startupObjects = {"LetsText", "LetsBackground"},
    .orientation = std::nullopt,  // the crane scene keeps whatever it was
    .clickSlot = 1,
    .unlockSlot = 3,
    .sharedPause = false,
    .pauseSaves = PauseSaves::Nothing,
    .registerComponents = registerCraneGame,
    .dances =
        {{1, "breakdance_freezes_4"}, {3, "anon_dancing_8"}, {6, "hiphop_dancing_12"}, {7, "jazz_dancing_13"}, {8, "jazz_dancing_14"}},
};

}  // namespace WorkshopGames
}  // namespace hv
