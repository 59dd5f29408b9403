/*
 * Turns its object towards the main camera found at start, and switches the renderer off while the
 * object lies behind that camera.
 */
#include "tracker/BillboardLaub.h"

#include "platform/Camera.h"
#include "platform/Renderer.h"

namespace hv {

void BillboardLaub::start() {
    if (Camera* c = Camera::main()) camera_ = &c->gameObject();
}

void BillboardLaub::update() {
    if (!camera_) return;
    Transform& cam = camera_->transform();
    Vec3 own = transform().position();
    bool inFront = cam.inverseTransformPoint(own).z >= 0;
    if (inFront) {
        Vec3 c = cam.position();
        // Aiming at the object's own height keeps the sprite upright, however high the camera is.
        transform().lookAt(Vec3(c.x, own.y, c.z));
    }
    if (auto* r = gameObject().renderer()) r->enabled = inFront;
}

}  // namespace hv
