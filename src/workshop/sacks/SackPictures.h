#pragma once
// The sack game's pictures: the elf that stands beside the belt, drawn
// facing right so that mirroring it turns it round.
namespace hv {
void addSackPictures();
}
