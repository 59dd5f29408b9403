#pragma once
// Class-wide fields of PackingGiftsSceneManager. Its isPaused is the pause
// flag shared by the packing and wrapping games, the reindeer run and the
// dance show, so the frame and the drag component read it from here.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Statics.h"

namespace hv {

struct PackingGiftsStatics {
    std::vector<TemplateRef> GIFTS;
    int32_t points = 0;
    float TIME = 0;
    bool createGiftCheck = false;
    bool newBoxCheck = false;
    bool giftCollectedCheck = false;
    bool gameOver = false;
    bool isPaused = false;
    std::vector<Color> COLORS;
};

inline PackingGiftsStatics& packingStatics() { return statics<PackingGiftsStatics>(); }

}  // namespace hv
