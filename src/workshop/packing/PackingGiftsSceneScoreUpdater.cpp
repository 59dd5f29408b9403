/*
 * Catches the first known gift that touches the box, closes the box and tells the scene manager
 * through two flags to count the gift and put out a new box. The component sits on a child, so the
 * animation, dragging and removal go to its parent.
 */
#include "workshop/packing/PackingGiftsSceneScoreUpdater.h"

#include "common/input/DragAndDrop.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "workshop/packing/PackingGiftsStatics.h"

namespace hv {

void PackingGiftsSceneScoreUpdater::start() { hasCollide = false; }

void PackingGiftsSceneScoreUpdater::onCollisionEnter(GameObject& other) {
    auto& s = packingStatics();
    for (auto& t : s.GIFTS) {
        // Matching by prefix lets a copy with something added to its name still count: "Star 2"
        // matches "Star". An empty name would match everything, so it is skipped.
        if (t.name.empty() || other.name().rfind(t.name, 0) != 0) continue;
        // A box packs one gift; a later one that touches it is left alone.
        if (hasCollide) return;
        hasCollide = true;
        if (GameObject* box = gameObject().parent()) {
            if (Animator* a = box->animator()) a->play("boxCloseAnimation");
            if (auto* drag = box->getComponent<DragAndDrop>()) drag->setEnabled(false);
        }
        // The delay leaves the closed box in view for a moment, while its replacement can already
        // appear.
        invoke("deleteBox", 1);
        s.newBoxCheck = true;
        Objects::destroy(&other);
        s.giftCollectedCheck = true;
        if (auto sounds = gameObject().audioSources(); !sounds.empty()) sounds.front()->play();
        return;
    }
}

void PackingGiftsSceneScoreUpdater::deleteBox() {
    if (GameObject* box = gameObject().parent()) Objects::destroy(box);
}

void PackingGiftsSceneScoreUpdater::describe(ClassBuilder<PackingGiftsSceneScoreUpdater>& c) {
    c.state("hasCollide", &PackingGiftsSceneScoreUpdater::hasCollide).op("deleteBox", &PackingGiftsSceneScoreUpdater::deleteBox);
}

}  // namespace hv
