/*
 * Registers a picture, as a drawing function, and two sounds, as recipes of timed parts, under the
 * names other code asks for.
 */
#include "seasonal/IglooContent.h"

#include "platform/Content.h"

namespace hv {

namespace {
void tryAgainSign(Canvas& c) {
    c.clear(rgb(255, 255, 255));
    c.roundRect(14, 14, 484, 228, 38, rgb(200, 28, 40));
    // Inset by 14 pixels on each side, which leaves the darker rectangle showing as a rim.
    c.roundRect(28, 28, 456, 200, 30, rgb(228, 50, 58));
    c.text("Try Again!", 256, 128, 84, rgb(255, 255, 255), rgb(110, 10, 20), 4);
}
}  // namespace

void addIglooContent() {
    Content::addPicture("tryagain", 512, 256, tryAgainSign);

    // The notes start 0.09 s apart and each is shortened by its own delay, so all three end at 1.2
    // s, inside the 1.3 s track.
    Content::addSound("chime",
                      {1.3,
                       {Sound::tone(0 * 0.09, 1.2 - 0 * 0.09, {.timbre = Timbre::Bell, .note = 84, .decay = 0.45, .gain = 0.35}),
                        Sound::tone(1 * 0.09, 1.2 - 1 * 0.09, {.timbre = Timbre::Bell, .note = 88, .decay = 0.45, .gain = 0.35}),
                        Sound::tone(2 * 0.09, 1.2 - 2 * 0.09, {.timbre = Timbre::Bell, .note = 91, .decay = 0.45, .gain = 0.35})}});
    Content::addSound("explode", {1.1,
                                  {Sound::noise(0, 1.05, {.cutoff = 2500, .cutoffEnd = 200, .attack = 0.004, .decay = 0.3, .gain = 0.9}),
                                   Sound::tone(0, 1.0, {.f0 = 70, .f1 = 35, .decay = 0.35, .gain = 0.6})}});
}

}  // namespace hv
