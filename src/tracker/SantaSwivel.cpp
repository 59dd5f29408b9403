/*
 * Swings the figure about its own y axis by counting thetime up to 31 and down to -31, with fright
 * flipped at each end. The sign of the count picks the direction, and 0 goes with the negative
 * side. The start sets the count rising, so the first turns are positive.
 */
#include "tracker/SantaSwivel.h"

namespace hv {

void SantaSwivel::start() {
    fright = true;
    times = 30;
    thetime = 0;
}

void SantaSwivel::fixedUpdate() {
    if (fright) {
        ++thetime;
        if (thetime > times) fright = false;
    } else {
        --thetime;
        if (thetime < -times) fright = true;
    }
    transform().rotate(Vec3(0, 1, 0), thetime <= 0 ? -0.3f : 0.3f, Space::Self);
}

void SantaSwivel::describe(ClassBuilder<SantaSwivel>& c) {
    c.state("times", &SantaSwivel::times).state("thetime", &SantaSwivel::thetime).state("fright", &SantaSwivel::fright);
}

}  // namespace hv
