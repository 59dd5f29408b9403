/*
 * Lets a single finger drag a scene object while keeping the grabbed point under it. A touch that
 * begins clear of the interface casts a ray and records the object hit, its depth and its offset;
 * later moves turn the screen position back into a world position at that depth. After a pause, a
 * release or a change in the number of fingers, a new touch must begin before anything moves
 * again.
 */
#include "games/DragAndDrop.h"

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/UI.h"
#include "workshop/PackingGiftsStatics.h"

namespace hv {

// While the game is paused, or a touch starts on the interface (a shown
// panel's backdrop, the pause button), nothing is grabbed.
bool DragAndDrop::inputBlocked(Vec2 p) { return packingStatics().isPaused || !UI::raycastAll(p).empty(); }

void DragAndDrop::update() {
    if (Input::touchCount() != 1) {
        dragging = false;
        return;
    }
    Touch t = Input::getTouch(0);
    Camera* cam = Camera::main();
    if (!cam) return;
    if (packingStatics().isPaused) dragging = false;
    if (t.phase == TouchPhase::Began && !inputBlocked(t.position)) {
        RaycastHit hit;
        if (Physics::raycast(cam->screenPointToRay(t.position), hit) && hit.object && hit.object->name() != "backgrounQuad") {
            toDrag = hit.object;
            // screenToWorldPoint takes its depth as z, measured here along the world z axis: a
            // camera at -10 and an object at 2 give 12.
            dist = hit.object->transform().position().z - cam->gameObject().transform().position().z;
            Vec3 w = cam->screenToWorldPoint(Vec3(t.position.x, t.position.y, dist));
            // With the object at x 2 and the touch at x 1.5 the offset is 0.5, so a finger moved
            // to 3 puts the object at 3.5 instead of snapping its origin to the finger.
            offset = hit.object->transform().position() - w;
            dragging = true;
        }
    }
    if (!dragging) return;
    if (t.phase == TouchPhase::Moved && toDrag) {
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
