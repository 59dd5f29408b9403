#pragma once
// Sounds made in code, by clip name: clicks, chimes, noise bursts and little
// jingles, so the game ships no recorded audio. Rendering is deterministic
// (the noise is seeded by the clip name) and cached process-wide.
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

// The clip for a name; names the synthesiser has no recipe for get a soft
// blip (or a jingle when the name sounds like music). Never null.
std::shared_ptr<const Clip> clip(const std::string& name);
// Length in seconds of what clip(name) plays; 0 for an empty name.
double length(const std::string& name);
// Whether the name has its own recipe.
bool known(const std::string& name);
// Every name with its own recipe.
const std::vector<std::string>& names();

}  // namespace hv::Synth
