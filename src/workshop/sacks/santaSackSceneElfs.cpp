/*
 * Turns the elf with a loop of one flag and two timed calls. update() unmirrors the sprite and
 * books rotateElf(), which mirrors it and books turnOnRotateCheck(), which raises the flag for
 * another round.
 */
#include "workshop/sacks/santaSackSceneElfs.h"

#include "platform/Random.h"
#include "platform/Renderer.h"

namespace hv {

void santaSackSceneElfs::start() { rotateCheck = true; }

void santaSackSceneElfs::update() {
    if (!rotateCheck) return;
    // Lowered at once, or every tick would book another rotateElf(). A draw of 4 makes a round of
    // about seven seconds.
    rotateCheck = false;
    if (MeshRenderer* r = gameObject().renderer(); r && r->flipX) r->flipX = false;
    invoke("rotateElf", static_cast<float>(Random::range(2, 5)));
}

void santaSackSceneElfs::rotateElf() {
    if (MeshRenderer* r = gameObject().renderer()) r->flipX = true;
    invoke("turnOnRotateCheck", 3);
}

void santaSackSceneElfs::turnOnRotateCheck() { rotateCheck = true; }

void santaSackSceneElfs::describe(ClassBuilder<santaSackSceneElfs>& c) {
    c.state("rotateCheck", &santaSackSceneElfs::rotateCheck)
        .op("rotateElf", &santaSackSceneElfs::rotateElf)
        .op("turnOnRotateCheck", &santaSackSceneElfs::turnOnRotateCheck);
}

}  // namespace hv
