#include "common/input/DragAndDrop.h"

#include "common/SharedPause.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace hv {

// While the game is paused, or a touch starts on the interface (a shown
// panel's backdrop, the pause button), nothing is grabbed.
bool DragAndDrop::inputBlocked(Vec2 p) { return sharedPauseFlag() || !UI::raycastAll(p).empty(); }

// The nearest object under the finger, passing over ones whose own drag has
// been switched off (a box that has caught is no longer draggable, even by
// the next box's component).
bool DragAndDrop::grabbable(const Ray& ray, RaycastHit& out) {
    for (auto& hit : Physics::raycastAll(ray)) {
        if (!hit.object) continue;
        if (auto* d = hit.object->getComponent<DragAndDrop>(); d && !d->enabled()) continue;
        if (hit.object->name() == "backgrounQuad") return false;
        out = hit;
        return true;
    }
    return false;
}

void DragAndDrop::update() {
    if (Input::touchCount() != 1) {
        dragging = false;
        return;
    }
    Touch t = Input::getTouch(0);
    Camera* cam = Camera::main();
    if (!cam) return;
    if (sharedPauseFlag()) dragging = false;
    if (t.phase == TouchPhase::Began && !inputBlocked(t.position)) {
        RaycastHit hit;
        if (grabbable(cam->screenPointToRay(t.position), hit)) {
            toDrag = hit.object;
            dist = hit.object->transform().position().z - cam->gameObject().transform().position().z;
            Vec3 w = cam->screenToWorldPoint(Vec3(t.position.x, t.position.y, dist));
            offset = hit.object->transform().position() - w;
            dragging = true;
        }
    }
    if (!toDrag) dragging = false;  // gone while held
    if (!dragging) return;
    if (t.phase == TouchPhase::Moved) {
        Vec2 m = Input::mousePosition();
        toDrag->transform().setPosition(cam->screenToWorldPoint(Vec3(m.x, m.y, dist)) + offset);
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) dragging = false;
}

void DragAndDrop::describe(ClassBuilder<DragAndDrop>& c) {
    c.state("dist", &DragAndDrop::dist)
        .state("dragging", &DragAndDrop::dragging)
        .state("offset", &DragAndDrop::offset)
        .state("toDrag", &DragAndDrop::toDrag);
}

}  // namespace hv
