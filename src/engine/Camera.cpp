/*
 * Finds the main camera and converts between screen pixels and world space. Both conversions take
 * a View of the current screen size and scale by halfH, half the visible height at the point's
 * depth. Rays are built from screenToWorldPoint.
 */
#include "platform/Camera.h"

#include <cmath>

#include "engine/Game.h"
#include "platform/GameObject.h"

namespace hv {

Camera* Camera::main() {
    Camera* found = nullptr;
    Game::current().forEachObject(
        [&](GameObject& o) {
            if (!found && o.tag() == "MainCamera" && o.camera() && o.camera()->enabled) found = o.camera();
        },
        false);
    return found;
}

namespace {
struct View {
    float w, h, aspect, tanHalf;
};
View view(const Camera& c) {
    auto& s = Game::current().screen();
    View v{static_cast<float>(s.width), static_cast<float>(s.height), 1, 0};
    v.aspect = v.h > 0 ? v.w / v.h : 1;
    v.tanHalf = std::tan(glm::radians(c.fieldOfView) * 0.5f);
    return v;
}
}  // namespace

Vec3 Camera::screenToWorldPoint(Vec3 sp) const {
    View v = view(*this);
    float nx = sp.x / v.w * 2 - 1, ny = sp.y / v.h * 2 - 1;
    // Perspective height grows with depth: a 90 degree field of view at depth 5 gives a halfH of
    // 5.
    float halfH = orthographic ? orthographicSize : sp.z * v.tanHalf;
    Vec3 local(nx * halfH * v.aspect, ny * halfH, sp.z);
    auto& t = owner_.transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::worldToScreenPoint(Vec3 wp) const {
    View v = view(*this);
    auto& t = owner_.transform();
    Vec3 local = glm::inverse(t.rotation()) * (wp - t.position());
    float halfH = orthographic ? orthographicSize : local.z * v.tanHalf;
    // In the camera's own plane the perspective height is zero, so the centre is returned instead
    // of dividing by it.
    if (std::fabs(halfH) < 1e-12f) return {v.w / 2, v.h / 2, local.z};
    float nx = local.x / (halfH * v.aspect), ny = local.y / halfH;
    return {(nx * 0.5f + 0.5f) * v.w, (ny * 0.5f + 0.5f) * v.h, local.z};
}

Ray Camera::screenPointToRay(Vec2 sp) const {
    Vec3 a = screenToWorldPoint({sp.x, sp.y, nearClip});
    if (orthographic) return {a, owner_.transform().forward()};
    // One unit deeper through the same pixel; the difference gives the direction.
    Vec3 b = screenToWorldPoint({sp.x, sp.y, nearClip + 1});
    return {a, glm::normalize(b - a)};
}

}  // namespace hv
