#pragma once
// The physics world behind platform/Physics.h.
#include <memory>
#include <vector>

#include "platform/Physics.h"
#include "platform/Ref.h"

namespace hv {

class Game;
class GameObject;

struct ContactEvent {
    Ref<GameObject> a, b;
    bool trigger = false;
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;
    // Brings bodies and colliders in step with the scene's objects.
    virtual void sync(Game& game) = 0;
    virtual void step(double dt) = 0;
    // New contacts since the last step.
    virtual std::vector<ContactEvent> takeEvents() = 0;
    virtual bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) = 0;
    virtual std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance) = 0;
    virtual void remove(GameObject& obj) = 0;
    virtual void clear() = 0;
};

std::unique_ptr<PhysicsWorld> makePhysicsWorld();

}  // namespace hv
