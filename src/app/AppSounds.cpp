/*
 * Registers the app's sounds with Content under short names, each as a recipe: a length in seconds
 * plus a list of layered tones, noises or melodies. The control sounds are written out directly,
 * while the three tunes go through music(), which works out the length and the bell count from the
 * lead notes. A fallback then answers for other names by returning one of the names registered
 * here, so those names and the fallback must change together.
 */
#include "app/AppSounds.h"

#include <cstdint>
#include <string>

#include "platform/Content.h"

namespace hv {

namespace {

// Adds up the second half of each (note, beats) pair; an empty list gives 0.
double beatsOf(const Notes& notes) {
    double b = 0;
    for (auto& n : notes) b += n.second;
    return b;
}

// A music track: a bell lead, a warm bass and sleigh bells on every beat.
SoundRecipe music(Notes tune, Notes bass, double bpm) {
    // Measured before tune is handed over with std::move below. The lead alone sets the clip's
    // length and the bass is not measured. For jingle1, 32 beats at 150 bpm give 32 * 60 / 150 +
    // 0.05 = 12.85 seconds.
    double beats = beatsOf(tune);
    int bells = 0;
    // One bell for each beat that starts inside the tune: 32 beats give 32 bells, 2.5 beats give
    // 3. The 0.01 keeps a tiny rounding excess in the sum from adding a bell after the end.
    for (double b = 0; b < beats - 0.01; b += 1.0) ++bells;
    return {beats * 60.0 / bpm + 0.05,
            {Sound::melody(bpm, std::move(tune), {.timbre = Timbre::Bell, .decay = 0.35, .gain = 0.32}),
             Sound::melody(bpm, std::move(bass), {.timbre = Timbre::Warm, .decay = 0.5, .gain = 0.22}),
             Sound::noise(0, 0.12, {.cutoff = 9000, .highpass = 5000, .decay = 0.05, .gain = 0.08}).repeat(bells, 60.0 / bpm)}};
}

// 32-bit FNV-1a. It relies on unsigned wrap-around, and reading bytes as unsigned char keeps
// non-ASCII names from depending on the sign of char.
uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

void addAppSounds() {
    Content::addSound("click", {0.04,
                                {Sound::noise(0, 0.03, {.cutoff = 6000, .highpass = 1500, .decay = 0.006, .gain = 0.5}),
                                 Sound::tone(0, 0.035, {.f0 = 1800, .decay = 0.01, .gain = 0.35})}});
    Content::addSound("pop", {0.12,
                              {Sound::tone(0, 0.11, {.f0 = 900, .f1 = 180, .attack = 0.002, .decay = 0.03, .gain = 0.7}),
                               Sound::noise(0, 0.03, {.cutoff = 3000, .decay = 0.008, .gain = 0.3})}});
    Content::addSound("whoosh",
                      {0.55, {Sound::noise(0, 0.5, {.cutoff = 500, .cutoffEnd = 3500, .highpass = 250, .gain = 0.8, .swell = true})}});
    // The fallback returns this name, so renaming it here means renaming it there.
    Content::addSound("blip", {0.12, {Sound::tone(0, 0.11, {.timbre = Timbre::Warm, .note = 79, .decay = 0.04, .gain = 0.3})}});

    // The tunes read as rows of (note, beats).
    // clang-format off
    // A sleigh-ride tune in C.
    Content::addSound("jingle1", music({{76, 1}, {76, 1}, {76, 2}, {76, 1}, {76, 1}, {76, 2}, {76, 1}, {79, 1}, {72, 1.5}, {74, 0.5}, {76, 4},
                                        {77, 1}, {77, 1}, {77, 1.5}, {77, 0.5}, {77, 1}, {76, 1}, {76, 1}, {76, 0.5}, {76, 0.5}, {76, 1},
                                        {74, 1}, {74, 1}, {76, 1}, {74, 2}, {79, 2}},
                                       {{48, 4}, {48, 4}, {48, 2}, {43, 2}, {48, 4}, {53, 4}, {48, 4}, {43, 4}, {43, 2}, {43, 2}}, 150));
    // A waltzing carol in G.
    Content::addSound("jingle2", music({{62, 1}, {67, 1}, {67, 0.5}, {69, 0.5}, {67, 0.5}, {66, 0.5}, {64, 1}, {64, 1}, {64, 1}, {69, 1},
                                        {69, 0.5}, {71, 0.5}, {69, 0.5}, {67, 0.5}, {66, 1}, {62, 1}, {62, 1}, {71, 1}, {71, 0.5}, {72, 0.5},
                                        {71, 0.5}, {69, 0.5}, {67, 1}, {64, 1}, {62, 0.5}, {62, 0.5}, {64, 1}, {69, 1}, {66, 1}, {67, 3}},
                                       {{43, 3}, {43, 3}, {48, 3}, {45, 3}, {50, 3}, {47, 3}, {48, 3}, {50, 3}, {43, 3}, {43, 3}}, 160));
    // A bright carol in F.
    Content::addSound("jingle3", music({{72, 1.5}, {70, 0.5}, {69, 1}, {67, 1}, {65, 1}, {67, 1}, {69, 1}, {65, 1}, {67, 0.5}, {69, 0.5},
                                        {70, 0.5}, {67, 0.5}, {69, 1.5}, {67, 0.5}, {65, 1}, {64, 1}, {65, 4}},
                                       {{41, 4}, {41, 2}, {48, 2}, {46, 2}, {48, 2}, {41, 2}, {48, 2}, {41, 4}}, 140));
    // clang-format on

    // Any other name plays a soft blip, or one of the tunes when it sounds like music.
    Content::setSoundFallback([](const std::string& lower) -> std::string {
        // The words are lower case and match anywhere in the name. The hash modulo 3 is 0 to 2, so
        // the result is jingle1 to jingle3, and a given name gets the same tune on every run. A
        // fourth tune needs the 3 raised.
        for (const char* music : {"music", "song", "theme", "jingle", "loop"})
            if (lower.find(music) != std::string::npos) return "jingle" + std::to_string(1 + hashName(lower) % 3);
        // Reached only when none of the five words occurs in the name.
        return "blip";
    });
}

}  // namespace hv
