#pragma once
// Class-wide fields of PackingGiftsSceneManager. Its isPaused, the pause flag
// several games share, is in common/SharedPause.h.
#include <cstdint>
#include <vector>

#include "common/SharedPause.h"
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
    std::vector<Color> COLORS;
};

inline PackingGiftsStatics& packingStatics() { return statics<PackingGiftsStatics>(); }

}  // namespace hv
