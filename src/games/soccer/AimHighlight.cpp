#include "games/soccer/AimHighlight.h"

#include "games/soccer/FootballScript.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace hv {

void AimHighlight::update() {
    auto* fs = football ? football->getComponent<FootballScript>() : nullptr;
    if (!fs) return;
    for (size_t i = 0; i < fs->buttons.size(); ++i) {
        GameObject* b = fs->buttons[i].get();
        GameObject* chosen = b ? b->find("Chosen") : nullptr;
        if (!chosen || !b->ui()) continue;
        // The arrows stop answering from the tap until the next shot can be aimed.
        bool lit = !b->ui()->interactable && fs->shootDir == static_cast<int32_t>(i);
        if (chosen->activeSelf() != lit) chosen->setActive(lit);
    }
}

void AimHighlight::describe(ClassBuilder<AimHighlight>& c) { c.field("football", &AimHighlight::football); }

}  // namespace hv
