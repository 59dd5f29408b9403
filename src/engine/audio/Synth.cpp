#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "engine/ContentLibrary.h"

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
    double vibrato = 0;                                               // semitones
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

const std::vector<std::pair<double, double>>* partialsOf(Timbre t) {
    switch (t) {
        case Timbre::Bell: return &kBell;
        case Timbre::Warm: return &kWarm;
        case Timbre::Reed: return &kReed;
        case Timbre::Metal: return &kMetal;
        case Timbre::Sine: break;
    }
    return &kSine;
}

Tone toneOf(const ToneVoice& v, int step) {
    Tone t;
    t.f0 = v.note > 0 ? midi(v.note + step) : v.f0;
    t.f1 = v.f1;
    t.attack = v.attack;
    t.decay = v.decay;
    t.gain = v.gain;
    t.partials = partialsOf(v.timbre);
    t.vibrato = v.vibrato;
    return t;
}

Noise noiseOf(const NoiseVoice& v) {
    Noise n;
    n.c0 = v.cutoff;
    n.c1 = v.cutoffEnd;
    n.hp = v.highpass;
    n.attack = v.attack;
    n.decay = v.decay;
    n.gain = v.gain;
    n.swell = v.swell;
    return n;
}

// A recipe as the strokes that write it, each a tone, a noise or a note.
// They run in order: noise voices draw on the track's one noise source.
using Stroke = std::function<void(Track&)>;
std::vector<Stroke> strokes(const SoundRecipe& r) {
    std::vector<Stroke> out;
    for (const SoundPart& p : r.parts)
        for (int k = 0; k < std::max(1, p.count); ++k) {
            double at = p.at + k * p.every;
            int step = p.steps.empty() ? 0 : p.steps[static_cast<size_t>(k) % p.steps.size()];
            switch (p.kind) {
                case SoundPart::Kind::Tone:
                    out.push_back([at, len = p.length, t = toneOf(p.tone, step)](Track& tr) { tone(tr, at, len, t); });
                    break;
                case SoundPart::Kind::Noise:
                    out.push_back([at, len = p.length, n = noiseOf(p.noise)](Track& tr) { noise(tr, at, len, n); });
                    break;
                case SoundPart::Kind::Melody: {
                    // A note at a time, each ringing a little past its beats.
                    double beat = 60.0 / p.bpm, t = at;
                    Tone voice = toneOf(p.tone, step);
                    for (auto [n, beats] : p.notes) {
                        if (n > 0) {
                            Tone v = voice;
                            v.f0 = midi(n);
                            double len = std::min(beats * beat + 0.25, beats * beat * 1.8);
                            out.push_back([t, len, v](Track& tr) { tone(tr, t, len, v); });
                        }
                        t += beats * beat;
                    }
                    break;
                }
            }
        }
    return out;
}

Track render(const SoundRecipe& r, uint32_t seed) {
    Track tr(r.seconds, seed);
    for (auto& s : strokes(r)) s(tr);
    return tr;
}

// A clip being synthesised a slice at a time.
struct Slices {
    Track track;
    std::vector<Stroke> todo;
    size_t next = 0;
};
std::map<std::string, Slices>& inSlices() {
    static std::map<std::string, Slices> s;
    return s;
}
std::vector<std::string>& wanted() {
    static std::vector<std::string> w;
    return w;
}

uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

std::mutex gMutex;
std::map<std::string, std::shared_ptr<const Clip>>& cache() {
    static std::map<std::string, std::shared_ptr<const Clip>> c;
    return c;
}

}  // namespace

namespace {

// The finished track as a clip, kept. Called with gMutex held.
std::shared_ptr<const Clip> keep(const std::string& name, Track&& t) {
    auto c = std::make_shared<Clip>();
    c->name = name;
    float peak = 0;
    for (float v : t.s) peak = std::max(peak, std::fabs(v));
    float k = peak > 0.8f ? 0.8f / peak : 1.0f;
    // Scaled where they lie: a dance tune is 14 MB of samples, and a copy
    // would hold twice that while it is made.
    for (float& v : t.s) v *= k;
    c->samples = std::move(t.s);
    // Notes cut off by the end of a track fade out instead of clicking.
    size_t fade = std::min(c->samples.size(), static_cast<size_t>(kRate / 50));
    for (size_t i = 0; i < fade; ++i) c->samples[c->samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    cache()[name] = c;
    return c;
}

}  // namespace

std::shared_ptr<const Clip> clip(const std::string& name) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (auto it = cache().find(name); it != cache().end()) return it->second;
    std::string recipe = ContentLibrary::soundFor(name);
    auto r = ContentLibrary::sound(recipe);
    if (!r) {  // nothing to play (yet): silence, not kept
        auto c = std::make_shared<Clip>();
        c->name = name;
        return c;
    }
    inSlices().erase(name);
    return keep(name, render(*r, hashName(recipe)));
}

void want(const std::string& name) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (cache().count(name) || std::find(wanted().begin(), wanted().end(), name) != wanted().end()) return;
    wanted().push_back(name);
}

bool synthesiseWanted(const std::function<bool()>& timeLeft) {
    std::lock_guard<std::mutex> lock(gMutex);
    for (bool first = true; !wanted().empty() && (first || timeLeft()); first = false) {
        const std::string name = wanted().front();
        if (cache().count(name)) {
            wanted().erase(wanted().begin());
            continue;
        }
        auto it = inSlices().find(name);
        if (it == inSlices().end()) {
            std::string recipe = ContentLibrary::soundFor(name);
            auto r = ContentLibrary::sound(recipe);
            if (!r) {  // no recipe: the voice plays silence
                auto c = std::make_shared<Clip>();
                c->name = name;
                cache()[name] = c;
                continue;
            }
            it = inSlices().emplace(name, Slices{Track(r->seconds, hashName(recipe)), strokes(*r)}).first;
        }
        Slices& sl = it->second;
        do {
            if (sl.next < sl.todo.size()) sl.todo[sl.next++](sl.track);
        } while (sl.next < sl.todo.size() && timeLeft());
        if (sl.next < sl.todo.size()) break;
        keep(name, std::move(sl.track));
        inSlices().erase(it);
        wanted().erase(wanted().begin());
    }
    return wanted().empty();
}

std::shared_ptr<const Clip> cached(const std::string& name) {
    std::unique_lock<std::mutex> lock(gMutex, std::try_to_lock);
    if (!lock.owns_lock()) return nullptr;  // one is being synthesised
    auto it = cache().find(name);
    return it == cache().end() ? nullptr : it->second;
}

// From the recipe alone: a headless run asks lengths and never hears a sample.
double length(const std::string& name) {
    if (name.empty()) return 0.0;
    auto r = ContentLibrary::sound(ContentLibrary::soundFor(name));
    if (!r) return 0.0;
    return static_cast<double>(static_cast<size_t>(r->seconds * kRate) + 1) / kRate;
}

bool known(const std::string& name) { return ContentLibrary::sound(name).has_value(); }

std::vector<std::string> names() { return ContentLibrary::soundNames(); }

}  // namespace hv::Synth
