#pragma once
// The North Pole games menu's card pictures ("gift", "sack", "sledge",
// "reindeer", "igloo", "goalkeeper").
namespace hv {
void addGameCardPictures();
}
