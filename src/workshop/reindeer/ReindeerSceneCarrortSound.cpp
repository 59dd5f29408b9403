/*
 * Turns a class-wide request flag, raised by an eaten carrot, into one play of the object's first
 * sound.
 */
#include "workshop/reindeer/ReindeerSceneCarrortSound.h"

#include "platform/Audio.h"

namespace hv {

// Drops a request left over from an earlier visit, since the flag is class-wide.
void ReindeerSceneCarrortSound::start() { S().play = false; }

void ReindeerSceneCarrortSound::update() {
    if (!S().play) return;
    S().play = false;
    auto sounds = gameObject().audioSources();
    if (!sounds.empty()) sounds[0]->play();
}

void ReindeerSceneCarrortSound::describe(ClassBuilder<ReindeerSceneCarrortSound>& c) { c.classField("play", &Statics::play); }

}  // namespace hv
