#pragma once
// The drop counter of the sack and crane games: a catcher below the play area
// takes the game's items that fall into it and hides one more of three life
// icons for each; the manager ends the game once more than two have dropped.
#include <cstdint>
#include <string>

#include "platform/GameObject.h"

namespace hv {

struct DropCounter {
    std::string itemPrefix;  // "conveyorBox", "craneSceneFullSack"
    int32_t* droppedGifts = nullptr;
    GameObject* life1 = nullptr;
    GameObject* life2 = nullptr;
    GameObject* life3 = nullptr;
    GameObject* catcher = nullptr;  // plays its first sound

    // True when the object was one of the game's items and was counted.
    bool enter(GameObject& other) const;
    static bool over(int32_t droppedGifts) { return droppedGifts > 2; }
};

}  // namespace hv
