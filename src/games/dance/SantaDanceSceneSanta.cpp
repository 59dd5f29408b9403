#include "games/dance/SantaDanceSceneSanta.h"

#include <string>

#include "games/dance/DanceTable.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"

namespace hv {

void SantaDanceSceneSanta::start() {
    ANIMATOR = gameObject().animator();
    // A flag left from an earlier visit must not start the dance before the warm-up.
    S().danceCheck = false;
}

void SantaDanceSceneSanta::update() {
    if (!S().danceCheck) return;
    S().danceCheck = false;
    if (ANIMATOR) ANIMATOR->play(std::string(kOpeningDance));
}

void SantaDanceSceneSanta::describe(ClassBuilder<SantaDanceSceneSanta>& c) { c.classField("danceCheck", &Statics::danceCheck); }

}  // namespace hv
