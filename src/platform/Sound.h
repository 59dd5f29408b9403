#pragma once
// Sound recipes: what the synthesiser plays for a clip name, as a list of
// parts laid on a track. Game code defines them in tables (Content.h).
#include <utility>
#include <vector>

namespace hv {

enum class Timbre { Sine, Bell, Warm, Reed, Metal };

// A tone: the pitch glides from f0 to f1 (f1 < 0: steady; note > 0 sets f0
// from a MIDI note), an attack then an exponential decay (a time constant in
// seconds); vibrato in semitones.
struct ToneVoice {
    Timbre timbre = Timbre::Sine;
    double note = 0;
    double f0 = 440, f1 = -1;
    double attack = 0.005, decay = 0.3;
    double gain = 0.5;
    double vibrato = 0;

    // The same voice on a MIDI note.
    ToneVoice pitched(double midiNote) const {
        ToneVoice v = *this;
        v.note = midiNote;
        return v;
    }
};

// Filtered noise: a lowpass whose cutoff glides from cutoff to cutoffEnd
// (Hz; < 0: steady) and a highpass removing rumble below highpass; swell
// rises then falls instead of attack-decay.
struct NoiseVoice {
    double cutoff = 4000, cutoffEnd = -1, highpass = 0;
    double attack = 0.002, decay = 0.1;
    double gain = 0.5;
    bool swell = false;
};

// (MIDI note, or 0 for a rest; beats)
using Notes = std::vector<std::pair<int, double>>;

struct SoundPart {
    enum class Kind { Tone, Noise, Melody } kind = Kind::Tone;
    double at = 0, length = 0;  // seconds; a melody's notes set their own lengths
    ToneVoice tone;             // Tone, and the voice of a Melody
    NoiseVoice noise;
    double bpm = 120;
    Notes notes;
    // Played count times, every seconds apart; steps (semitones) cycle over the repeats.
    int count = 1;
    double every = 0;
    std::vector<int> steps;

    SoundPart& repeat(int n, double spacing, std::vector<int> semitones = {}) {
        count = n;
        every = spacing;
        steps = std::move(semitones);
        return *this;
    }
};

struct SoundRecipe {
    double seconds = 0;  // the track's length
    std::vector<SoundPart> parts;
};

namespace Sound {
inline SoundPart tone(double at, double length, ToneVoice v) {
    SoundPart p;
    p.at = at, p.length = length, p.tone = v;
    return p;
}
inline SoundPart noise(double at, double length, NoiseVoice v) {
    SoundPart p;
    p.kind = SoundPart::Kind::Noise;
    p.at = at, p.length = length, p.noise = v;
    return p;
}
inline SoundPart melody(double bpm, Notes notes, ToneVoice v, double at = 0) {
    SoundPart p;
    p.kind = SoundPart::Kind::Melody;
    p.at = at, p.bpm = bpm, p.notes = std::move(notes), p.tone = v;
    return p;
}
}  // namespace Sound

}  // namespace hv
