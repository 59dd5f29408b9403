#pragma once
// The pause flag the dance show and the dance list share with the workshop
// games (PackingGiftsSceneManager's isPaused). Everything here reads and
// writes it through this one function.
#include "platform/Statics.h"

namespace hv {

struct DanceShowPause {
    bool isPaused = false;
};

inline bool& sharedPauseFlag() { return statics<DanceShowPause>().isPaused; }

}  // namespace hv
