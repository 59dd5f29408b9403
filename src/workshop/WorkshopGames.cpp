/*
 * Holds the settings that make one shared frame behave as five different games. The frame reads a
 * table through its pointer and calls the count and unlock functions whenever it needs the live
 * values. The nextScene entries form a ring, with the last game leading back to the first.
 * Initialisers must follow the field order of the struct, and a field left out keeps the default
 * given there.
 */
#include "workshop/WorkshopGame.h"

#include "app/PlayerPrefsManager.h"
#include "workshop/ReindeerSceneManager.h"

namespace hv {

namespace {
// Called inside the lambdas rather than while the tables are built, so constructing a table does
// not touch the statics.
PlayerPrefsManager::Statics& P() { return PlayerPrefsManager::S(); }
}  // namespace

namespace WorkshopGames {

// The header's extern declaration gives this const external linkage; without it the table would be
// private to its source file. With oncePerVisit, the panel needs both the unlock flag and "showed"
// to be unset.
const WorkshopGame packing{
    .scene = "packingGiftsScene",
    .nextScene = "wrappingGiftsScene",
    .count = []() -> int32_t& { return P().packedGiftsCount; },
    .unlockFlag = [] { return &P().wrappingGiftsSceneIsUnlocked; },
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
    .dances = {{1, "breakdance_1990_1"}, {2, "headspin_5"}, {3, "anon_dancing_7"}, {5, "hiphop_dancing_10"}, {11, "salsa_dancing_16"}},
};

// The unlock sound is slot 3 because the wrapping manager plays slot 2 for a wrong colour and slot
// 4 for a right one. Pausing saves without a flush, by the default.
const WorkshopGame wrapping{
    .scene = "wrappingGiftsScene",
    .nextScene = "santaSackScene",
    .count = []() -> int32_t& { return P().wrappedGiftsCount; },
    .unlockFlag = [] { return &P().santaSantaSackSceneIsUnlocked; },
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
    .dances = {{1, "breakdance_ending_2"}, {4, "anon_dancing_9"}},
};

// A low target with a high factor: 5 sacks bring 50 gifts, against 20 for 20 packed ones. The
// pause state is the component's own, so the shared flag is not touched.
const WorkshopGame sack{
    .scene = "santaSackScene",
    .nextScene = "craneScene",
    .count = []() -> int32_t& { return P().sackCount; },
    .unlockFlag = [] { return &P().craneSceneIsUnlocked; },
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
    .dances = {{1, "breakdance_ending_3"}, {2, "headspin_start_6"}},
};

// Ten sledges at factor 3 bring 30 gifts. Pausing writes nothing, but restart and the main menu
// still save by default.
const WorkshopGame crane{
    .scene = "craneScene",
    .nextScene = "runningReindeerScene",
    .count = []() -> int32_t& { return P().sledgeCount; },
    .unlockFlag = [] { return &P().reindeerSceneIsUnlocked; },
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
    .dances =
        {{1, "breakdance_freezes_4"}, {3, "anon_dancing_8"}, {6, "hiphop_dancing_12"}, {7, "jazz_dancing_13"}, {8, "jazz_dancing_14"}},
};

// The null unlock flag makes reachTarget return at once, so the win goes through endPass, which
// adds no gifts. Pause, restart and main menu all leave the preferences unsaved, and no startup
// objects are looked up.
const WorkshopGame reindeer{
    .scene = "runningReindeerScene",
    .nextScene = "packingGiftsScene",
    .count = []() -> int32_t& { return ReindeerSceneManager::S().points; },
    .unlockFlag = nullptr,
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
    .dances = {{5, "hiphop_dancing_11"}, {9, "salsa_dancing_15"}},
};

const std::vector<const WorkshopGame*>& chain() {
    // Built on the first call and kept; it holds the addresses of the tables, not copies.
    static const std::vector<const WorkshopGame*> all{&packing, &wrapping, &sack, &crane, &reindeer};
    return all;
}

}  // namespace WorkshopGames
}  // namespace hv
