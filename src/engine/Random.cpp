// The game's one random sequence: splitmix64, seeded from --seed or the
// system's entropy, so a seeded run repeats.
#include "platform/Random.h"

#include <random>

#include "engine/Game.h"

namespace hv {

namespace {
uint64_t splitmix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Game::seedRandom() { rngState_ = opts_.seeded ? opts_.seed : std::random_device{}(); }

uint32_t Game::nextRandom() { return static_cast<uint32_t>(splitmix(rngState_) >> 32); }

namespace Random {
int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    do r = Game::current().nextRandom();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}
float range(float minInclusive, float maxInclusive) {
    double t = Game::current().nextRandom() / static_cast<double>(UINT32_MAX);
    return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
}
float value() { return range(0.0f, 1.0f); }
}  // namespace Random

}  // namespace hv
