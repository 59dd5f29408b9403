#pragma once
// The penalty shoot-out's sounds: the kick, a goal's cheer and a miss.
namespace hv {
void addShootoutSounds();
}
