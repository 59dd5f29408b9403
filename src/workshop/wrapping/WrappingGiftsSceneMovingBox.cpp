/*
 * Gives a new box a random colour from the manager's list and, once it has ridden in to z = 0,
 * sets its animator's Stop flag.
 */
#include "workshop/wrapping/WrappingGiftsSceneMovingBox.h"

#include "platform/Animator.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "workshop/wrapping/WrappingGiftsSceneManager.h"

namespace hv {

void WrappingGiftsSceneMovingBox::start() {
    auto& colors = WrappingGiftsSceneManager::S().COLORS;
    if (colors.empty()) return;
    color = colors[Random::range(0, static_cast<int>(colors.size()))];
    if (gameObject().childCount() == 0) return;
    // The parts are painted alike, so boxColour() can read just the first one.
    for (GameObject* part : gameObject().child(0)->children())
        if (part->renderer()) part->renderer()->material().color = color;
}

void WrappingGiftsSceneMovingBox::update() {
    // The same limit at which colourButton() begins to accept presses.
    if (transform().position().z <= 0)
        if (Animator* a = gameObject().animator()) a->setBool("Stop", true);
}

void WrappingGiftsSceneMovingBox::describe(ClassBuilder<WrappingGiftsSceneMovingBox>& c) {
    c.state("color", &WrappingGiftsSceneMovingBox::color);
}

}  // namespace hv
