#pragma once
// The workshop games' sounds: right and wrong answers, level up, game over,
// crashes, footfalls, munching, landings and sleigh bells.
namespace hv {
void addWorkshopSounds();
}
