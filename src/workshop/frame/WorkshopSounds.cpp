/*
 * Builds the workshop games' sound effects out of synthesised tones and noise bursts and puts them
 * into Content under short names such as "levelup" and "crash". Four voices are set up first and
 * given a pitch per note; the effects that need their own filter or pitch sweep spell out their
 * settings in place. The first number of an entry is the length of the whole sound, and the parts
 * inside it are placed by start and length so that they fit within it.
 */
#include "workshop/frame/WorkshopSounds.h"

#include "platform/Content.h"

namespace hv {

void addWorkshopSounds() {
    const ToneVoice bell{.timbre = Timbre::Bell, .decay = 0.3, .gain = 0.35};
    const ToneVoice reed{.timbre = Timbre::Reed, .decay = 0.2, .gain = 0.3};
    const ToneVoice warm{.timbre = Timbre::Warm, .decay = 0.15, .gain = 0.35};
    const ToneVoice sad{.timbre = Timbre::Reed, .decay = 0.35, .gain = 0.3};
    // The bell notes enter 0.1 apart and ring on together: the length is cut by the start, so the
    // fourth begins at 0.3, lasts 0.7 and ends at 1.0 like the others.
    Content::addSound("levelup",
                      {1.0,
                       {Sound::tone(0 * 0.1, 1.0 - 0 * 0.1, bell.pitched(72)), Sound::tone(1 * 0.1, 1.0 - 1 * 0.1, bell.pitched(76)),
                        Sound::tone(2 * 0.1, 1.0 - 2 * 0.1, bell.pitched(79)), Sound::tone(3 * 0.1, 1.0 - 3 * 0.1, bell.pitched(84))}});
    Content::addSound("wrong", {0.5, {Sound::tone(0, 0.2, reed.pitched(52)), Sound::tone(0.2, 0.3, reed.pitched(47))}});
    // The second note enters at 0.12, before the first ends at 0.15, so the two blend; it ends at
    // 0.4, the full length.
    Content::addSound("right", {0.4, {Sound::tone(0, 0.15, warm.pitched(76)), Sound::tone(0.12, 0.28, warm.pitched(83))}});
    // The last note is written out because it adds vibrato to the sad voice; it starts at 0.9 and
    // lasts 0.6, filling the sound to 1.5.
    Content::addSound("gameover",
                      {1.5,
                       {Sound::tone(0 * 0.3, 0.3, sad.pitched(67)), Sound::tone(1 * 0.3, 0.3, sad.pitched(66)),
                        Sound::tone(2 * 0.3, 0.3, sad.pitched(65)),
                        Sound::tone(3 * 0.3, 0.6, {.timbre = Timbre::Reed, .note = 64, .decay = 0.35, .gain = 0.3, .vibrato = 0.25})}});
    Content::addSound("crash", {0.7,
                                {Sound::noise(0, 0.65, {.cutoff = 7000, .cutoffEnd = 1500, .decay = 0.15, .gain = 0.8}),
                                 Sound::tone(0, 0.5, {.timbre = Timbre::Metal, .f0 = 330, .decay = 0.12, .gain = 0.25})}});
    // Two soft footfalls in snow, made to loop.
    Content::addSound("run", {0.5, {Sound::noise(0, 0.12, {.cutoff = 900, .decay = 0.04, .gain = 0.6}).repeat(2, 0.25)}});
    // Three bites start at 0, 0.08 and 0.16; the last is over by 0.23, inside the 0.3 given.
    Content::addSound("eat", {0.3, {Sound::noise(0, 0.07, {.cutoff = 3500, .highpass = 600, .decay = 0.02, .gain = 0.5}).repeat(3, 0.08)}});
    Content::addSound("landed", {0.35,
                                 {Sound::tone(0, 0.3, {.f0 = 110, .f1 = 55, .decay = 0.08, .gain = 0.7}),
                                  Sound::noise(0, 0.25, {.cutoff = 700, .decay = 0.06, .gain = 0.5})}});
    // Sleigh bells shaken a few times.
    Content::addSound("sledge",
                      {1.0,
                       {Sound::noise(0, 0.15, {.cutoff = 10000, .highpass = 4500, .decay = 0.06, .gain = 0.35}).repeat(6, 0.15),
                        Sound::tone(0, 0.12, {.timbre = Timbre::Bell, .note = 96, .decay = 0.05, .gain = 0.08}).repeat(6, 0.15, {0, 3})}});
}

}  // namespace hv
