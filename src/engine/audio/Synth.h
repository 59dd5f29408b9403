#pragma once
// The synthesiser: plays the game's sound recipes (Content.h) by clip name
// with tone and noise voices, so the game ships no recorded audio. Rendering
// is deterministic (the noise is seeded by the recipe's name) and cached
// process-wide.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv::Synth {

constexpr int kRate = 44100;

struct Clip {
    std::string name;
    std::vector<float> samples;  // mono, -1..1
    int rate = kRate;
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

// The clip for a name; names without a recipe of their own play the game's
// fallback (silence when it has none). Never null.
std::shared_ptr<const Clip> clip(const std::string& name);
// The clip when it has been synthesised already, else null (never waits).
std::shared_ptr<const Clip> cached(const std::string& name);
// Where there are no workers (the browser): asks for the clip to be
// synthesised in slices by synthesiseWanted, which works on the clips asked
// for, in order, while timeLeft() says so (a stroke at least: a tone, a
// noise or a note); true when none is left. The result is the same clip as
// clip(name) gives.
void want(const std::string& name);
bool synthesiseWanted(const std::function<bool()>& timeLeft);
// Length in seconds of what clip(name) plays; 0 for an empty name.
double length(const std::string& name);
// Whether the name has its own recipe.
bool known(const std::string& name);
// Every name with its own recipe, sorted.
std::vector<std::string> names();

}  // namespace hv::Synth
