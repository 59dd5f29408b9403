#pragma once
// The North Pole village's code-drawn pictures (game card, try-again sign).
namespace hv::village {
void registerVillagePictures();
}
