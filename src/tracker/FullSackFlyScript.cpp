/*
 * Lifts the object 0.1 along its own y axis per fixed step while turning it about that axis, and
 * destroys it above height 4.
 */
#include "tracker/FullSackFlyScript.h"

namespace hv {

void FullSackFlyScript::fixedUpdate() {
    transform().rotate(Vec3(0, 1, 0), 3, Space::Self);
    transform().translate(Vec3(0, 0.1f, 0), Space::Self);
    if (transform().position().y > 4) Objects::destroy(&gameObject());
}

}  // namespace hv
