#pragma once
// One seedable generator per game. Integer ranges exclude the upper end,
// float ranges include both ends.
namespace hv::Random {
int range(int minInclusive, int maxExclusive);
float range(float minInclusive, float maxInclusive);
float value();  // [0, 1]
}  // namespace hv::Random
