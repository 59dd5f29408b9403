#pragma once
// Cameras: perspective (vertical field of view) or orthographic (half height).
#include "platform/Math.h"

namespace hv {

class GameObject;

class Camera {
public:
    explicit Camera(GameObject& owner) : owner_(owner) {}
    GameObject& gameObject() const { return owner_; }

    bool enabled = true;
    bool orthographic = false;
    float fieldOfView = 60;
    float orthographicSize = 5;
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    Color background{0.05f, 0.07f, 0.15f, 1};

    // The enabled camera tagged "MainCamera" in the active scene.
    static Camera* main();

    // Screen point (pixels, origin bottom-left) with z = depth along the
    // camera's forward axis, to a world point; and back.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;  // z = depth in front of the camera
    Ray screenPointToRay(Vec2 screen) const;

private:
    GameObject& owner_;
};

}  // namespace hv
