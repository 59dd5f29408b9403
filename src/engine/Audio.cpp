/*
 * Keeps a start time on the game's real-time clock for each sound, logs play and stop in the
 * recorder, and tells the backend when there is one.
 */
#include "platform/Audio.h"

#include "engine/Backend.h"
#include "engine/Game.h"
#include "engine/audio/Synth.h"
#include "platform/GameObject.h"

namespace hv {

int AudioSource::index() const {
    auto all = owner_.audioSources();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == this) return static_cast<int>(i);
    return -1;
}

void AudioSource::play() {
    auto& g = Game::current();
    startedAt = g.realtime();
    if (length <= 0) length = Synth::length(clip);
    g.recorder().sound(owner_.path(), index(), "play");
    if (g.backend()) g.backend()->audioPlay(*this);
}

void AudioSource::stop() {
    auto& g = Game::current();
    startedAt = -1;
    g.recorder().sound(owner_.path(), index(), "stop");
    if (g.backend()) g.backend()->audioStop(*this);
}

// Worked out from the start time, not from the backend: a sound of length 2 started at 10 plays
// until 12.
bool AudioSource::isPlaying() const {
    if (startedAt < 0) return false;
    if (loop) return true;
    double len = length > 0 ? length : 1.0;
    return Game::current().realtime() - startedAt < len;
}

}  // namespace hv
