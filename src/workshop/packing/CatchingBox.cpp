/*
 * Paints a new box in a random colour from the shared palette, then holds its height between -6.5
 * and -2 on each update, whatever moved it.
 */
#include "workshop/packing/CatchingBox.h"

#include "platform/Random.h"
#include "platform/Renderer.h"
#include "workshop/packing/PackingGiftsStatics.h"

namespace hv {

void CatchingBox::start() {
    auto& colors = packingStatics().COLORS;
    // The scene manager's start fills the palette; with none there is nothing to draw from and the
    // parts keep their own colours.
    if (colors.empty()) return;
    boxColor = colors[Random::range(0, static_cast<int>(colors.size()))];
    if (gameObject().childCount() == 0) return;
    for (GameObject* part : gameObject().child(0)->children())
        if (part->renderer()) part->renderer()->material().color = boxColor;
}

// Only the height is corrected: y = -1 becomes -2 and y = -7 becomes -6.5, while x and z stay as
// dragged.
void CatchingBox::update() {
    lockPosition = transform().position();
    if (lockPosition.y >= -2)
        lockPosition.y = -2;
    else if (lockPosition.y <= -6.5f)
        lockPosition.y = -6.5f;
    else
        return;
    transform().setPosition(lockPosition);
}

void CatchingBox::describe(ClassBuilder<CatchingBox>& c) {
    c.state("boxColor", &CatchingBox::boxColor).state("lockPosition", &CatchingBox::lockPosition);
}

}  // namespace hv
