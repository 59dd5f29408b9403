#pragma once
// What tells the workshop games apart: one table per game, defined in the
// game's own folder and listed once in the chain (WorkshopChain.cpp). The
// shared frame (WorkshopFrame), the progress store and the tests read it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace hv {

class Registry;

enum class PauseSaves { Nothing, Save, SaveAndFlush };
enum class MenuStep { Save, Reload };

struct WorkshopGame {
    std::string scene;                // the game's own scene, loaded by restart
    std::string nextScene;            // loaded by next level
    int32_t& (*count)();              // the game's count
    bool* (*unlockFlag)();            // the next game's unlock flag; null: winning ends the pass
    const char* countKey = nullptr;   // where the store keeps the count; null: not stored
    const char* unlockKey = nullptr;  // where the store keeps the next game's flag
    int32_t target = 0;
    int32_t awardFactor = 0;                  // gifts added to "TotalGifts" per counted item at the target
    float startupDelay = 3;                   // seconds until the startup message goes
    std::string scoreText;                    // the count display's words before the count
    std::string unlockedText;                 // what the level-unlocked panel says opened
    std::vector<std::string> startupObjects;  // looked up by name: text, background, arrow
    std::optional<Orientation> orientation;
    int clickSlot = 1;
    int unlockSlot = 2;
    bool sharedPause = true;  // the shared flag, or the component's own
    PauseSaves pauseSaves = PauseSaves::Save;
    bool backKey = true;
    bool restartSaves = true;
    MenuStep menuStep = MenuStep::Save;
    bool danceClicks = true;
    bool oncePerVisit = false;                        // the target also needs "showed" unset
    void (*registerComponents)(Registry&) = nullptr;  // the game's own component classes
    std::map<int32_t, std::string> dances;            // cycle number -> dance key unlocked at the target
};

namespace WorkshopGames {
extern const WorkshopGame packing;
extern const WorkshopGame wrapping;
extern const WorkshopGame sack;
extern const WorkshopGame crane;
extern const WorkshopGame reindeer;
// The chain in order of play.
const std::vector<const WorkshopGame*>& chain();
// The chain's game played in a scene, or null.
const WorkshopGame* find(std::string_view scene);
}  // namespace WorkshopGames

}  // namespace hv
