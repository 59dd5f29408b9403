#pragma once
// The game's own sounds: control clicks, pops, the music tracks, and what a
// clip name without a recipe plays.
namespace hv {
void addAppSounds();
}
