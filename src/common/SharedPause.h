#pragma once
// The pause flag the workshop games, the dance show, the dance list and the
// games hub share: PackingGiftsSceneManager's class-wide isPaused. It lives
// here because several game folders read it.
#include "platform/Statics.h"

namespace hv {

struct SharedPause {
    bool isPaused = false;
};

inline bool& sharedPauseFlag() { return statics<SharedPause>().isPaused; }

}  // namespace hv
