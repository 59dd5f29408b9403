#include "games/dance/DanceMusic.h"

#include <algorithm>
#include <vector>

#include "platform/Content.h"

namespace hv {

namespace {

// A bar of four beats over one chord: its root (a MIDI note) and whether it is minor.
struct Chord {
    int root;
    bool minor = false;
};

Notes& operator+=(Notes& a, const Notes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Notes transposed(Notes n, int by) {
    for (auto& [note, beats] : n)
        if (note > 0) note += by;
    return n;
}

double beatsOf(const Notes& n) {
    double b = 0;
    for (auto& [note, beats] : n) b += beats;
    return b;
}

// Every bar's chord played through the same rhythm: each step is
// (which chord tone: 0 root, 1 third, 2 fifth, 3 sixth, 4 seventh, 5 octave, -1 rest; beats).
Notes over(const std::vector<Chord>& bars, const std::vector<std::pair<int, double>>& steps, int octave) {
    Notes out;
    for (const Chord& c : bars)
        for (auto [tone, beats] : steps) {
            const int third = c.minor ? 3 : 4;
            const int offsets[] = {0, third, 7, 9, 10, 12};
            out.push_back({tone < 0 ? 0 : c.root + octave + offsets[tone], beats});
        }
    return out;
}

template <class T>
std::vector<T> repeated(const std::vector<T>& v, int times) {
    std::vector<T> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), v.begin(), v.end());
    return out;
}

std::vector<Chord> operator+(std::vector<Chord> a, const std::vector<Chord>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The kit under a piece: kick, snare (or clap), closed hat and, for the
// salsa, a clave. Given as counts of beats from the piece's start.
struct Kit {
    double bpm;
    double beats;          // how long the kit plays
    double startBeat = 0;  // where it comes in
    bool kickEveryBeat = false;
    bool clave = false;
};

std::vector<SoundPart> drums(const Kit& k) {
    const double beat = 60.0 / k.bpm, at = k.startBeat * beat;
    const int n = static_cast<int>(k.beats);
    std::vector<SoundPart> parts;
    parts.push_back(Sound::tone(at, 0.18, {.f0 = 120, .f1 = 42, .attack = 0.002, .decay = 0.08, .gain = 0.55})
                        .repeat(k.kickEveryBeat ? n : n / 2, k.kickEveryBeat ? beat : 2 * beat));
    parts.push_back(Sound::noise(at + beat, 0.14, {.cutoff = 6000, .highpass = 900, .decay = 0.05, .gain = 0.22}).repeat(n / 2, 2 * beat));
    parts.push_back(Sound::noise(at + beat / 2, 0.05, {.cutoff = 11000, .highpass = 6500, .decay = 0.018, .gain = 0.1}).repeat(n, beat));
    if (k.clave) {
        // Three-two son clave over two bars.
        for (double b : {0.0, 1.5, 3.0, 5.0, 6.0})
            parts.push_back(Sound::tone(at + b * beat, 0.06, {.timbre = Timbre::Metal, .f0 = 2100, .decay = 0.02, .gain = 0.12})
                                .repeat(n / 8, 8 * beat));
    }
    return parts;
}

// A whole piece: its tune, bass, chords and kit; a beat of silence closes it,
// so that the loop starts again on a downbeat.
SoundRecipe piece(double bpm, const std::vector<std::pair<Notes, ToneVoice>>& voices, const Kit& kit) {
    double beats = 0;
    for (auto& [notes, voice] : voices) beats = std::max(beats, beatsOf(notes));
    SoundRecipe r{(beats + 1) * 60.0 / bpm, {}};
    for (auto& [notes, voice] : voices) r.parts.push_back(Sound::melody(bpm, notes, voice));
    for (auto& p : drums(kit)) r.parts.push_back(p);
    return r;
}

const ToneVoice kLead{.timbre = Timbre::Bell, .decay = 0.4, .gain = 0.3};
const ToneVoice kSax{.timbre = Timbre::Reed, .attack = 0.02, .decay = 0.5, .gain = 0.24, .vibrato = 0.15};
const ToneVoice kBass{.timbre = Timbre::Warm, .attack = 0.004, .decay = 0.35, .gain = 0.3};
const ToneVoice kKeys{.timbre = Timbre::Warm, .attack = 0.004, .decay = 0.18, .gain = 0.09};

// A boogie in C: three times round the twelve-bar blues (the tune, the sax
// answering it, the tune again) and a two-bar ending.
SoundRecipe boogie() {
    const double bpm = 132;
    const Chord C{36}, F{41}, G{43};
    const std::vector<Chord> blues{C, C, C, C, F, F, C, C, G, F, C, G};
    const Notes riff{{67, 0.5}, {70, 0.5}, {72, 1}, {72, 0.5}, {70, 0.5}, {67, 1}};
    Notes head = riff;
    head += {{64, 1}, {67, 1}, {0, 2}};
    head += riff;
    head += {{76, 1}, {75, 0.5}, {72, 0.5}, {70, 1}, {0, 1}};
    head += transposed(riff, 5);
    head += {{69, 1}, {72, 1}, {0, 2}};
    head += riff;
    head += {{64, 1}, {60, 1}, {0, 2}};
    head += {{74, 1}, {74, 0.5}, {77, 0.5}, {79, 1}, {77, 1}};
    head += {{77, 0.5}, {75, 0.5}, {72, 1}, {69, 1}, {0, 1}};
    head += {{72, 0.5}, {67, 0.5}, {64, 0.5}, {67, 0.5}, {72, 2}};
    head += {{71, 1}, {74, 1}, {79, 1}, {0, 1}};
    Notes answer{{0, 2}, {72, 0.5}, {75, 0.5}, {76, 1}};
    answer += {{79, 1.5}, {76, 0.5}, {72, 1}, {0, 1}};
    answer += {{0, 2}, {72, 0.5}, {75, 0.5}, {76, 1}};
    answer += {{82, 1}, {79, 1}, {76, 1}, {72, 1}};
    answer += {{0, 2}, {77, 0.5}, {80, 0.5}, {81, 1}};
    answer += {{84, 1.5}, {81, 0.5}, {77, 1}, {0, 1}};
    answer += {{79, 0.5}, {76, 0.5}, {72, 0.5}, {70, 0.5}, {72, 2}};
    answer += {{0, 4}};
    answer += {{79, 1}, {83, 1}, {86, 1}, {83, 1}};
    answer += {{81, 1}, {77, 1}, {72, 1}, {69, 1}};
    answer += {{72, 1}, {76, 1}, {79, 1}, {76, 1}};
    answer += {{74, 1}, {71, 1}, {67, 2}};
    const Notes ending{{72, 0.5}, {70, 0.5}, {67, 0.5}, {64, 0.5}, {60, 2}, {72, 3}, {0, 1}};

    Notes lead = head;
    lead += {{0, 48}};
    lead += head;
    lead += ending;
    Notes sax{{0, 48}};
    sax += answer;
    const std::vector<Chord> form = repeated(blues, 3) + std::vector<Chord>{C, C};
    // The walking boogie bass: up the chord and back down, bar by bar.
    Notes bass;
    for (size_t i = 0; i < form.size(); ++i)
        bass += over({form[i]},
                     i % 2 ? std::vector<std::pair<int, double>>{{4, 1}, {3, 1}, {2, 1}, {1, 1}}
                           : std::vector<std::pair<int, double>>{{0, 1}, {1, 1}, {2, 1}, {3, 1}},
                     0);
    Notes keys = over(form, {{-1, 0.5}, {1, 0.5}, {-1, 1}, {-1, 0.5}, {4, 0.5}, {-1, 1}}, 24);
    Notes keysHigh = over(form, {{-1, 0.5}, {2, 0.5}, {-1, 1}, {-1, 0.5}, {2, 0.5}, {-1, 1}}, 24);
    return piece(bpm, {{lead, kLead}, {sax, kSax}, {bass, kBass}, {keys, kKeys}, {keysHigh, kKeys}},
                 {.bpm = bpm, .beats = beatsOf(bass) - 4});
}

// A salsa in A minor: the piano's montuno alone, the tune twice, its
// bridge, the tune again and a last chord.
SoundRecipe salsa() {
    const double bpm = 112;
    const Chord Am{45, true}, Dm{50, true}, G{43}, C{48}, F{41}, E{40}, Em{40, true};
    const std::vector<Chord> verse{Am, Dm, G, C, F, Dm, E, E}, bridge{F, G, Em, Am, Dm, G, C, E};
    Notes a{{76, 1.5}, {74, 0.5}, {72, 1},   {71, 1},   {69, 1.5}, {72, 0.5}, {77, 2}, {74, 1}, {71, 1}, {67, 1}, {71, 1},
            {72, 3},   {0, 1},    {69, 1.5}, {72, 0.5}, {77, 1},   {76, 1},   {74, 1}, {72, 1}, {69, 1}, {65, 1}};
    Notes toE = a, toA = a;
    toE += {{68, 1.5}, {71, 0.5}, {74, 1}, {76, 1}, {71, 3}, {0, 1}};
    toA += {{68, 1}, {71, 1}, {74, 1}, {71, 1}, {69, 3}, {0, 1}};
    const Notes b{{81, 2}, {79, 1}, {77, 1}, {79, 2}, {77, 1}, {74, 1}, {76, 2}, {74, 1}, {71, 1}, {72, 3}, {0, 1},  {74, 1}, {77, 1},
                  {81, 1}, {77, 1}, {79, 1}, {74, 1}, {71, 1}, {74, 1}, {76, 1}, {72, 1}, {67, 1}, {72, 1}, {71, 1}, {68, 1}, {64, 2}};
    Notes lead{{0, 16}};
    lead += toE;
    lead += toA;
    lead += b;
    lead += toA;
    lead += {{69, 4}, {0, 4}};
    const std::vector<Chord> form = std::vector<Chord>{Am, Dm, E, Am} + verse + verse + bridge + verse + std::vector<Chord>{Am, Am};
    // The tumbao: the bass lands on the "and" of two and on four.
    Notes bass = over(form, {{0, 1.5}, {2, 1}, {5, 1.5}}, 0);
    // The montuno: eighths over the chord, the piano's engine.
    Notes montuno = over(form, {{0, 0.5}, {2, 0.5}, {5, 0.5}, {2, 0.5}, {1, 0.5}, {2, 0.5}, {5, 0.5}, {1, 0.5}}, 24);
    return piece(bpm, {{lead, kSax}, {transposed(lead, -12), kLead}, {bass, kBass}, {montuno, kKeys}},
                 {.bpm = bpm, .beats = beatsOf(bass) - 8, .clave = true});
}

// A disco number in F: drums and bass alone, verse, chorus, verse, chorus
// twice, and the groove fading on the tonic.
SoundRecipe disco() {
    const double bpm = 120;
    const Chord F{41}, Dm{38, true}, Bb{46}, C{48};
    const std::vector<Chord> round{F, Dm, Bb, C, F, Dm, Bb, C};
    const Notes verse{{72, 1},   {72, 0.5}, {74, 0.5}, {72, 1}, {69, 1}, {69, 1},   {67, 0.5}, {65, 0.5}, {62, 2}, {65, 1}, {67, 1},
                      {70, 1},   {69, 1},   {67, 3},   {0, 1},  {72, 1}, {72, 0.5}, {74, 0.5}, {77, 1},   {76, 1}, {74, 1}, {72, 0.5},
                      {69, 0.5}, {69, 2},   {70, 1},   {69, 1}, {67, 1}, {65, 1},   {67, 2},   {64, 1},   {0, 1}};
    const Notes chorus{{77, 1.5}, {76, 0.5}, {77, 1}, {72, 1}, {74, 1.5}, {72, 0.5}, {69, 2}, {70, 1}, {74, 1},
                       {77, 1},   {79, 1},   {79, 2}, {76, 2}, {77, 1.5}, {76, 0.5}, {77, 1}, {81, 1}, {79, 1},
                       {77, 1},   {74, 2},   {74, 1}, {77, 1}, {76, 1},   {72, 1},   {72, 2}, {0, 2}};
    Notes lead{{0, 16}};
    lead += verse;
    lead += chorus;
    lead += verse;
    lead += chorus;
    lead += chorus;
    lead += {{77, 4}, {0, 12}};
    const std::vector<Chord> form = std::vector<Chord>{F, Dm, Bb, C} + repeated(round, 5) + std::vector<Chord>{F, F, F, F};
    // Octave bass in eighths, the sound of the floor.
    Notes bass = over(form, repeated(std::vector<std::pair<int, double>>{{0, 0.5}, {5, 0.5}}, 4), 0);
    Notes stabs = over(form, {{-1, 0.5}, {1, 0.5}, {-1, 0.5}, {1, 0.5}, {-1, 0.5}, {1, 0.5}, {-1, 0.5}, {1, 0.5}}, 24);
    Notes fifths = over(form, {{-1, 0.5}, {2, 0.5}, {-1, 0.5}, {2, 0.5}, {-1, 0.5}, {2, 0.5}, {-1, 0.5}, {2, 0.5}}, 24);
    return piece(bpm, {{lead, kLead}, {bass, kBass}, {stabs, kKeys}, {fifths, kKeys}},
                 {.bpm = bpm, .beats = beatsOf(bass) - 4, .kickEveryBeat = true});
}

}  // namespace

void addDanceMusic() {
    Content::addSound("danceBoogie", boogie());
    Content::addSound("danceSalsa", salsa());
    Content::addSound("danceDisco", disco());
}

}  // namespace hv
