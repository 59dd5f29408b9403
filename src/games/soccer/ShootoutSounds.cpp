/*
 * Builds the shoot-out's three sounds from tones and noise and adds them to Content under the
 * names kick, goal and miss.
 */
#include "games/soccer/ShootoutSounds.h"

#include "platform/Content.h"

namespace hv {

void addShootoutSounds() {
    Content::addSound("kick", {0.25,
                               {Sound::tone(0, 0.22, {.f0 = 150, .f1 = 45, .decay = 0.06, .gain = 0.9}),
                                Sound::noise(0, 0.02, {.cutoff = 5000, .decay = 0.005, .gain = 0.4})}});
    const ToneVoice fanfare{.timbre = Timbre::Reed, .decay = 0.25, .gain = 0.22};
    // Four fanfare notes start 0.12 apart over the swelling noise; the last starts at 0.36 and
    // lasts 0.9, ending at 1.26, inside the sound's 1.6.
    Content::addSound("goal", {1.6,
                               {Sound::noise(0, 1.6, {.cutoff = 1800, .highpass = 300, .gain = 0.35, .swell = true}),
                                Sound::tone(0 * 0.12, 0.15, fanfare.pitched(67)), Sound::tone(1 * 0.12, 0.15, fanfare.pitched(72)),
                                Sound::tone(2 * 0.12, 0.15, fanfare.pitched(76)), Sound::tone(3 * 0.12, 0.9, fanfare.pitched(79))}});
    Content::addSound("miss", {0.7, {Sound::tone(0, 0.65, {.f0 = 1200, .f1 = 300, .attack = 0.02, .decay = 0.4, .gain = 0.3})}});
}

}  // namespace hv
