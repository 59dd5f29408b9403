#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace hv::Synth {

namespace {

constexpr double kTau = 6.283185307179586;

// A buffer being written, with a seeded noise source.
struct Track {
    std::vector<float> s;
    uint32_t noiseState;

    Track(double seconds, uint32_t seed) : s(static_cast<size_t>(seconds * kRate) + 1, 0.0f), noiseState(seed | 1u) {}
    size_t at(double t) const { return std::min(s.size(), static_cast<size_t>(std::max(0.0, t) * kRate)); }
    float noise() {
        noiseState ^= noiseState << 13;
        noiseState ^= noiseState >> 17;
        noiseState ^= noiseState << 5;
        return static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
    }
};

double midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

const std::vector<std::pair<double, double>> kSine = {{1, 1}};
const std::vector<std::pair<double, double>> kBell = {{1, 1}, {2.76, 0.45}, {5.4, 0.25}, {8.93, 0.12}};
const std::vector<std::pair<double, double>> kWarm = {{1, 1}, {2, 0.35}, {3, 0.15}};
const std::vector<std::pair<double, double>> kReed = {{1, 1}, {3, 0.33}, {5, 0.2}, {7, 0.14}};
const std::vector<std::pair<double, double>> kMetal = {{1, 1}, {2.4, 0.7}, {3.9, 0.5}};

// A tone from start for dur seconds: frequency glides from f0 to f1, the
// envelope has an attack and an exponential decay; harmonics give colour.
struct Tone {
    double f0 = 440, f1 = -1;
    double attack = 0.005, decay = 0.3;  // decay: time constant in seconds
    double gain = 0.5;
    const std::vector<std::pair<double, double>>* partials = &kSine;  // ratio, weight
    double vibrato = 0;                                       // semitones
};

void tone(Track& tr, double start, double dur, const Tone& t) {
    double f1 = t.f1 < 0 ? t.f0 : t.f1;
    size_t a = tr.at(start), b = tr.at(start + dur);
    if (b <= a) return;
    const auto& parts = *t.partials;
    std::vector<double> phase(parts.size(), 0.0);
    // Glide and decay as per-sample factors: no pow or exp in the loop.
    double f = t.f0, glide = std::pow(f1 / t.f0, 1.0 / static_cast<double>(b - a));
    double env = 1, fall = std::exp(-1.0 / (t.decay * kRate));
    // A steady pitch turns each partial by a fixed rotation (no sin per sample).
    bool steady = glide == 1.0 && t.vibrato <= 0;
    std::vector<double> re(parts.size(), 1.0), im(parts.size(), 0.0), cr(parts.size()), ci(parts.size());
    for (size_t p = 0; p < parts.size(); ++p) {
        cr[p] = std::cos(kTau * f * parts[p].first / kRate);
        ci[p] = std::sin(kTau * f * parts[p].first / kRate);
    }
    for (size_t i = a; i < b; ++i) {
        double x = static_cast<double>(i - a) / kRate;
        double fv = t.vibrato > 0 ? f * std::pow(2.0, t.vibrato * std::sin(kTau * 5.5 * x) / 12.0) : f;
        double e = x < t.attack ? x / t.attack : env;
        if (x >= t.attack) {
            env *= fall;
            if (env < 1e-3) break;  // decayed away (-60 dB)
        }
        // A short release at the end avoids a click.
        double tail = std::min(1.0, (dur - x) / 0.01);
        double v = 0;
        for (size_t p = 0; p < parts.size(); ++p) {
            if (steady) {
                double nr = re[p] * cr[p] - im[p] * ci[p];
                im[p] = re[p] * ci[p] + im[p] * cr[p];
                re[p] = nr;
                v += parts[p].second * im[p];
            } else {
                phase[p] += kTau * fv * parts[p].first / kRate;
                v += parts[p].second * std::sin(phase[p]);
            }
        }
        tr.s[i] += static_cast<float>(v * e * tail * t.gain);
        f *= glide;
    }
}

// Filtered noise: lowpass cutoff glides from c0 to c1 (Hz); a highpass
// removes rumble below hp.
struct Noise {
    double c0 = 4000, c1 = -1, hp = 0;
    double attack = 0.002, decay = 0.1;
    double gain = 0.5;
    bool swell = false;  // rise then fall instead of attack-decay
};

void noise(Track& tr, double start, double dur, const Noise& n) {
    double c1 = n.c1 < 0 ? n.c0 : n.c1;
    size_t a = tr.at(start), b = tr.at(start + dur);
    double lp = 0, lp2 = 0, hpPrev = 0, hpOut = 0;
    double r = n.hp > 0 ? std::exp(-kTau * n.hp / kRate) : 0;
    double alpha = 1.0 - std::exp(-kTau * n.c0 / kRate);
    double env = 1, fall = std::exp(-1.0 / (n.decay * kRate));
    for (size_t i = a; i < b; ++i) {
        double x = static_cast<double>(i - a) / kRate;
        double k = dur > 0 ? x / dur : 0;
        if (c1 != n.c0) alpha = 1.0 - std::exp(-kTau * (n.c0 + (c1 - n.c0) * k) / kRate);
        lp += alpha * (tr.noise() - lp);
        lp2 += alpha * (lp - lp2);
        double v = lp2;
        if (n.hp > 0) {
            hpOut = r * (hpOut + v - hpPrev);
            hpPrev = v;
            v = hpOut;
        }
        double e;
        if (n.swell) {
            e = std::sin(3.14159265 * k);
        } else if (x < n.attack) {
            e = x / n.attack;
        } else {
            e = env;
            env *= fall;
            if (env < 1e-4) break;
        }
        double tail = std::min(1.0, (dur - x) / 0.01);
        tr.s[i] += static_cast<float>(v * e * tail * n.gain * 3.0);
    }
}

// A melody as (midi note or 0 for a rest, beats), with an optional bass line.
void melody(Track& tr, double bpm, const std::vector<std::pair<int, double>>& notes, const Tone& voice, double start = 0) {
    double beat = 60.0 / bpm, t = start;
    for (auto [n, beats] : notes) {
        if (n > 0) {
            Tone v = voice;
            v.f0 = midi(n);
            tone(tr, t, std::min(beats * beat + 0.25, beats * beat * 1.8), v);
        }
        t += beats * beat;
    }
}

double beatsOf(const std::vector<std::pair<int, double>>& notes) {
    double b = 0;
    for (auto& n : notes) b += n.second;
    return b;
}

// Sleigh bells on every beat, for the music tracks.
void sleighBells(Track& tr, double bpm, double beats, double gain) {
    double beat = 60.0 / bpm;
    for (double b = 0; b < beats - 0.01; b += 1.0) {
        Noise n;
        n.c0 = 9000;
        n.hp = 5000;
        n.decay = 0.05;
        n.gain = gain;
        noise(tr, b * beat, 0.12, n);
    }
}

Track music(const std::vector<std::pair<int, double>>& tune, const std::vector<std::pair<int, double>>& bass, double bpm, uint32_t seed) {
    double beats = beatsOf(tune);
    Track tr(beats * 60.0 / bpm + 0.05, seed);
    Tone lead;
    lead.partials = &kBell;
    lead.decay = 0.35;
    lead.gain = 0.32;
    melody(tr, bpm, tune, lead);
    Tone low;
    low.partials = &kWarm;
    low.decay = 0.5;
    low.gain = 0.22;
    melody(tr, bpm, bass, low);
    sleighBells(tr, bpm, beats, 0.08);
    return tr;
}

using Recipe = std::function<Track(uint32_t seed)>;

const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> r = {
        {"click", [](uint32_t seed) {
             Track t(0.04, seed);
             Noise n;
             n.c0 = 6000;
             n.hp = 1500;
             n.decay = 0.006;
             n.gain = 0.5;
             noise(t, 0, 0.03, n);
             Tone k;
             k.f0 = 1800;
             k.decay = 0.01;
             k.gain = 0.35;
             tone(t, 0, 0.035, k);
             return t;
         }},
        {"pop", [](uint32_t seed) {
             Track t(0.12, seed);
             Tone p;
             p.f0 = 900;
             p.f1 = 180;
             p.attack = 0.002;
             p.decay = 0.03;
             p.gain = 0.7;
             tone(t, 0, 0.11, p);
             Noise n;
             n.c0 = 3000;
             n.decay = 0.008;
             n.gain = 0.3;
             noise(t, 0, 0.03, n);
             return t;
         }},
        {"chime", [](uint32_t seed) {
             Track t(1.3, seed);
             Tone b;
             b.partials = &kBell;
             b.decay = 0.45;
             b.gain = 0.35;
             for (int i = 0; i < 3; ++i) {
                 b.f0 = midi(84 + (i == 1 ? 4 : i == 2 ? 7 : 0));
                 tone(t, i * 0.09, 1.2 - i * 0.09, b);
             }
             return t;
         }},
        {"explode", [](uint32_t seed) {
             Track t(1.1, seed);
             Noise n;
             n.c0 = 2500;
             n.c1 = 200;
             n.attack = 0.004;
             n.decay = 0.3;
             n.gain = 0.9;
             noise(t, 0, 1.05, n);
             Tone r;
             r.f0 = 70;
             r.f1 = 35;
             r.decay = 0.35;
             r.gain = 0.6;
             tone(t, 0, 1.0, r);
             return t;
         }},
        {"whoosh", [](uint32_t seed) {
             Track t(0.55, seed);
             Noise n;
             n.c0 = 500;
             n.c1 = 3500;
             n.hp = 250;
             n.swell = true;
             n.gain = 0.8;
             noise(t, 0, 0.5, n);
             return t;
         }},
        {"jingle1", [](uint32_t seed) {
             // A sleigh-ride tune in C.
             std::vector<std::pair<int, double>> tune = {
                 {76, 1}, {76, 1}, {76, 2}, {76, 1}, {76, 1}, {76, 2}, {76, 1}, {79, 1}, {72, 1.5}, {74, 0.5}, {76, 4},
                 {77, 1}, {77, 1}, {77, 1.5}, {77, 0.5}, {77, 1}, {76, 1}, {76, 1}, {76, 0.5}, {76, 0.5}, {76, 1}, {74, 1}, {74, 1}, {76, 1}, {74, 2}, {79, 2}};
             std::vector<std::pair<int, double>> bass = {{48, 4}, {48, 4}, {48, 2}, {43, 2}, {48, 4}, {53, 4}, {48, 4}, {43, 4}, {43, 2}, {43, 2}};
             return music(tune, bass, 150, seed);
         }},
        {"jingle2", [](uint32_t seed) {
             // A waltzing carol in G.
             std::vector<std::pair<int, double>> tune = {
                 {62, 1}, {67, 1}, {67, 0.5}, {69, 0.5}, {67, 0.5}, {66, 0.5}, {64, 1}, {64, 1}, {64, 1}, {69, 1}, {69, 0.5}, {71, 0.5}, {69, 0.5}, {67, 0.5},
                 {66, 1}, {62, 1}, {62, 1}, {71, 1}, {71, 0.5}, {72, 0.5}, {71, 0.5}, {69, 0.5}, {67, 1}, {64, 1}, {62, 0.5}, {62, 0.5}, {64, 1}, {69, 1}, {66, 1}, {67, 3}};
             std::vector<std::pair<int, double>> bass = {{43, 3}, {43, 3}, {48, 3}, {45, 3}, {50, 3}, {47, 3}, {48, 3}, {50, 3}, {43, 3}, {43, 3}};
             return music(tune, bass, 160, seed);
         }},
        {"jingle3", [](uint32_t seed) {
             // A bright carol in F.
             std::vector<std::pair<int, double>> tune = {
                 {72, 1.5}, {70, 0.5}, {69, 1}, {67, 1}, {65, 1}, {67, 1}, {69, 1}, {65, 1}, {67, 0.5}, {69, 0.5}, {70, 0.5}, {67, 0.5}, {69, 1.5}, {67, 0.5}, {65, 1}, {64, 1}, {65, 4}};
             std::vector<std::pair<int, double>> bass = {{41, 4}, {41, 2}, {48, 2}, {46, 2}, {48, 2}, {41, 2}, {48, 2}, {41, 4}};
             return music(tune, bass, 140, seed);
         }},
        {"levelup", [](uint32_t seed) {
             Track t(1.0, seed);
             Tone b;
             b.partials = &kBell;
             b.decay = 0.3;
             b.gain = 0.35;
             int notes[] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i) {
                 b.f0 = midi(notes[i]);
                 tone(t, i * 0.1, 1.0 - i * 0.1, b);
             }
             return t;
         }},
        {"wrong", [](uint32_t seed) {
             Track t(0.5, seed);
             Tone r;
             r.partials = &kReed;
             r.decay = 0.2;
             r.gain = 0.3;
             r.f0 = midi(52);
             tone(t, 0, 0.2, r);
             r.f0 = midi(47);
             tone(t, 0.2, 0.3, r);
             return t;
         }},
        {"right", [](uint32_t seed) {
             Track t(0.4, seed);
             Tone w;
             w.partials = &kWarm;
             w.decay = 0.15;
             w.gain = 0.35;
             w.f0 = midi(76);
             tone(t, 0, 0.15, w);
             w.f0 = midi(83);
             tone(t, 0.12, 0.28, w);
             return t;
         }},
        {"gameover", [](uint32_t seed) {
             Track t(1.5, seed);
             Tone r;
             r.partials = &kReed;
             r.decay = 0.35;
             r.gain = 0.3;
             int notes[] = {67, 66, 65, 64};
             for (int i = 0; i < 4; ++i) {
                 r.f0 = midi(notes[i]);
                 r.vibrato = i == 3 ? 0.25 : 0;
                 tone(t, i * 0.3, i == 3 ? 0.6 : 0.3, r);
             }
             return t;
         }},
        {"crash", [](uint32_t seed) {
             Track t(0.7, seed);
             Noise n;
             n.c0 = 7000;
             n.c1 = 1500;
             n.decay = 0.15;
             n.gain = 0.8;
             noise(t, 0, 0.65, n);
             Tone m;
             m.partials = &kMetal;
             m.f0 = 330;
             m.decay = 0.12;
             m.gain = 0.25;
             tone(t, 0, 0.5, m);
             return t;
         }},
        {"run", [](uint32_t seed) {
             // Two soft footfalls in snow, made to loop.
             Track t(0.5, seed);
             for (int i = 0; i < 2; ++i) {
                 Noise n;
                 n.c0 = 900;
                 n.decay = 0.04;
                 n.gain = 0.6;
                 noise(t, i * 0.25, 0.12, n);
             }
             return t;
         }},
        {"eat", [](uint32_t seed) {
             Track t(0.3, seed);
             for (int i = 0; i < 3; ++i) {
                 Noise n;
                 n.c0 = 3500;
                 n.hp = 600;
                 n.decay = 0.02;
                 n.gain = 0.5;
                 noise(t, i * 0.08, 0.07, n);
             }
             return t;
         }},
        {"kick", [](uint32_t seed) {
             Track t(0.25, seed);
             Tone k;
             k.f0 = 150;
             k.f1 = 45;
             k.decay = 0.06;
             k.gain = 0.9;
             tone(t, 0, 0.22, k);
             Noise n;
             n.c0 = 5000;
             n.decay = 0.005;
             n.gain = 0.4;
             noise(t, 0, 0.02, n);
             return t;
         }},
        {"goal", [](uint32_t seed) {
             Track t(1.6, seed);
             Noise crowd;
             crowd.c0 = 1800;
             crowd.hp = 300;
             crowd.swell = true;
             crowd.gain = 0.35;
             noise(t, 0, 1.6, crowd);
             Tone b;
             b.partials = &kReed;
             b.decay = 0.25;
             b.gain = 0.22;
             int notes[] = {67, 72, 76, 79};
             for (int i = 0; i < 4; ++i) {
                 b.f0 = midi(notes[i]);
                 tone(t, i * 0.12, i == 3 ? 0.9 : 0.15, b);
             }
             return t;
         }},
        {"miss", [](uint32_t seed) {
             Track t(0.7, seed);
             Tone w;
             w.f0 = 1200;
             w.f1 = 300;
             w.attack = 0.02;
             w.decay = 0.4;
             w.gain = 0.3;
             tone(t, 0, 0.65, w);
             return t;
         }},
        {"landed", [](uint32_t seed) {
             Track t(0.35, seed);
             Tone k;
             k.f0 = 110;
             k.f1 = 55;
             k.decay = 0.08;
             k.gain = 0.7;
             tone(t, 0, 0.3, k);
             Noise n;
             n.c0 = 700;
             n.decay = 0.06;
             n.gain = 0.5;
             noise(t, 0, 0.25, n);
             return t;
         }},
        {"sledge", [](uint32_t seed) {
             // Sleigh bells shaken a few times.
             Track t(1.0, seed);
             for (int i = 0; i < 6; ++i) {
                 Noise n;
                 n.c0 = 10000;
                 n.hp = 4500;
                 n.decay = 0.06;
                 n.gain = 0.35;
                 noise(t, i * 0.15, 0.15, n);
                 Tone b;
                 b.partials = &kBell;
                 b.f0 = midi(96 + (i % 2) * 3);
                 b.decay = 0.05;
                 b.gain = 0.08;
                 tone(t, i * 0.15, 0.12, b);
             }
             return t;
         }},
        {"blip", [](uint32_t seed) {
             Track t(0.12, seed);
             Tone w;
             w.partials = &kWarm;
             w.f0 = midi(79);
             w.decay = 0.04;
             w.gain = 0.3;
             tone(t, 0, 0.11, w);
             return t;
         }},
    };
    return r;
}

uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

std::string recipeFor(const std::string& name) {
    if (recipes().count(name)) return name;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (recipes().count(lower)) return lower;
    for (const char* music : {"music", "song", "theme", "jingle", "loop"})
        if (lower.find(music) != std::string::npos) return "jingle" + std::to_string(1 + hashName(lower) % 3);
    return "blip";
}

std::mutex gMutex;
std::map<std::string, std::shared_ptr<const Clip>>& cache() {
    static std::map<std::string, std::shared_ptr<const Clip>> c;
    return c;
}

}  // namespace

std::shared_ptr<const Clip> clip(const std::string& name) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (auto it = cache().find(name); it != cache().end()) return it->second;
    std::string recipe = recipeFor(name);
    Track t = recipes().at(recipe)(hashName(recipe));
    auto c = std::make_shared<Clip>();
    c->name = name;
    float peak = 0;
    for (float v : t.s) peak = std::max(peak, std::fabs(v));
    float k = peak > 0.8f ? 0.8f / peak : 1.0f;
    c->samples.reserve(t.s.size());
    for (float v : t.s) c->samples.push_back(v * k);
    // Notes cut off by the end of a track fade out instead of clicking.
    size_t fade = std::min(c->samples.size(), static_cast<size_t>(kRate / 50));
    for (size_t i = 0; i < fade; ++i) c->samples[c->samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    cache()[name] = c;
    return c;
}

double length(const std::string& name) { return name.empty() ? 0.0 : clip(name)->seconds(); }

bool known(const std::string& name) { return recipes().count(name) > 0 && name != "blip"; }

const std::vector<std::string>& names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (auto& [n, r] : recipes())
            if (n != "blip") v.push_back(n);
        return v;
    }();
    return all;
}

}  // namespace hv::Synth
