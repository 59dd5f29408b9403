#pragma once
// Rigid-body physics: colliders, bodies and ray casts.
#include <vector>

#include "platform/Math.h"

namespace hv {

class GameObject;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider {
public:
    ColliderShape shape = ColliderShape::Box;
    Vec3 center{0};
    Vec3 size{1};         // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2;     // capsule, along direction
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    bool isTrigger = false;
    bool enabled = true;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody {
public:
    explicit Rigidbody(GameObject& owner) : owner_(owner) {}
    GameObject& gameObject() const { return owner_; }

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool freezeRotation = false;

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 v);
    // A continuous force (Force) is applied over the next physics step.
    void addForce(Vec3 f, ForceMode mode = ForceMode::Force);

    // Engine use: the physics world's body for this object.
    void* body = nullptr;
    Vec3 pendingVelocity{0};
    Vec3 pendingAngular{0};
    Vec3 pendingForce{0};  // continuous force waiting for the body's first step

private:
    GameObject& owner_;
    bool useGravity_ = true;
};

struct RaycastHit {
    GameObject* object = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

namespace Physics {
// Closest hit along the ray, triggers included, no length limit by default.
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f);
std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = 1e30f);
Vec3 gravity();
}  // namespace Physics

}  // namespace hv
