#pragma once
// Moves the 3D object under a single finger with it, at the object's own depth
// from the camera, until the finger lifts.
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace hv {

class DragAndDrop : public Component {
public:
    float dist = 0;
    bool dragging = false;
    Vec3 offset{0};
    Ref<GameObject> toDrag;

    void update() override;
    static void describe(ClassBuilder<DragAndDrop>& c);

private:
    static bool inputBlocked(Vec2 p);
    static bool grabbable(const Ray& ray, RaycastHit& out);
};

}  // namespace hv
