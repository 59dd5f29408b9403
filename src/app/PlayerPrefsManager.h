#pragma once
// The workshop chain's counters and unlock flags, kept in memory for the whole
// process and mirrored in the progress store.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class PlayerPrefsManager : public Component {
public:
    struct Statics {
        int32_t packedGiftsCount = 0;
        int32_t wrappedGiftsCount = 0;
        int32_t sackCount = 0;
        int32_t sledgeCount = 0;
        bool wrappingGiftsSceneIsUnlocked = false;
        bool santaSantaSackSceneIsUnlocked = false;
        bool craneSceneIsUnlocked = false;
        bool reindeerSceneIsUnlocked = false;
        float lastAdTime = 0;
        float intervalBWads = 90;
    };
    static Statics& S() { return statics<Statics>(); }

    // One game of the workshop chain as the store sees it. The workshop hands
    // in its table once at registration, so this code never names the games.
    struct ChainLink {
        std::string scene;
        const char* countKey = nullptr;   // null: the count is not stored
        const char* unlockKey = nullptr;  // null: winning ends the pass
        int32_t& (*count)() = nullptr;
        bool* (*unlocked)() = nullptr;  // the next game's flag
    };
    static void setChain(std::vector<ChainLink> links);
    static const std::vector<ChainLink>& chain();

    void awake() override;

    static void loadPlayerPrefs();
    static void savePlayerPrefs();
    // The reindeer run's win: next cycle, chain counters and flags back to zero.
    static void endCycle();
    // The first game of the chain whose successor is not open yet.
    static std::string currentChainGame();
    // The workshop games' record of a moment of play (game over, unlock, cycle end).
    static void recordAdMoment();

    static void describe(ClassBuilder<PlayerPrefsManager>& c);
};

}  // namespace hv
