// Placeholder world until rigid bodies are simulated: bodies keep the values
// they are given, nothing collides and ray casts find nothing.
#include "engine/PhysicsWorld.h"

#include "engine/Game.h"
#include "platform/GameObject.h"

namespace hv {

namespace {
// Holds no state, so its calls may come in any order.
class EmptyWorld : public PhysicsWorld {
public:
    void sync(Game&) override {}
    void step(double) override {}
    std::vector<ContactEvent> takeEvents() override { return {}; }
    // The hit argument is left as the caller passed it, so it must not be read after false.
    bool raycast(const Ray&, float, RaycastHit&) override { return false; }
    std::vector<RaycastHit> raycastAll(const Ray&, float) override { return {}; }
    void remove(GameObject&) override {}
    void clear() override {}
};
}  // namespace

// Callers see only the interface, so another world can be put in by changing this line alone.
std::unique_ptr<PhysicsWorld> makePhysicsWorld() { return std::make_unique<EmptyWorld>(); }

void Rigidbody::setUseGravity(bool g) { useGravity_ = g; }
Vec3 Rigidbody::velocity() const { return pendingVelocity; }
// The value reads back exactly as last set, because step() alters nothing.
void Rigidbody::setVelocity(Vec3 v) { pendingVelocity = v; }
Vec3 Rigidbody::angularVelocity() const { return pendingAngular; }
void Rigidbody::setAngularVelocity(Vec3 v) { pendingAngular = v; }
void Rigidbody::addForce(Vec3, ForceMode) {}

namespace Physics {
// Here the hit comes before the distance; the world takes them the other way round.
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance) { return Game::current().physics().raycast(ray, maxDistance, hit); }
std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance) { return Game::current().physics().raycastAll(ray, maxDistance); }
// A constant, so unlike the ray casts it needs no current game.
Vec3 gravity() { return {0, -9.81f, 0}; }
}  // namespace Physics

}  // namespace hv
