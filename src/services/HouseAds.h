#pragma once
// The house ads' copy: the maker's games, shown in turn.
namespace hv {
void addHouseAds();
}
