/*
 * Takes a dropped item out of play, adds it to the caller's tally and hides the matching life
 * icon.
 */
#include "workshop/frame/DropCounter.h"

#include "platform/Audio.h"

namespace hv {

bool DropCounter::enter(GameObject& other) const {
    if (other.name().rfind(itemPrefix, 0) != 0 || !droppedGifts) return false;
    Objects::destroy(&other);
    if (catcher)
        if (auto s = catcher->audioSources(); !s.empty()) s.front()->play();
    // n is the tally before this drop: 0 hides life1, 1 also life2, and 2 also life3.
    int32_t n = (*droppedGifts)++;
    if (life1) life1->setActive(false);
    if (n >= 1 && life2) life2->setActive(false);
    if (n >= 2 && life3) life3->setActive(false);
    return true;
}

}  // namespace hv
