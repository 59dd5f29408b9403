// The scene's colliders and rigid bodies in a Bullet world.
//
// Every enabled collider of an active object gets a body. Objects with a
// non-kinematic Rigidbody are simulated and their poses written back to their
// transforms after each step; everything else (plain colliders, kinematic
// bodies, colliders riding under a simulated parent) is a kinematic body that
// follows its transform. Contact entry comes from diffing the contact
// manifolds between steps.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/Game.h"
#include "engine/PhysicsWorld.h"
#include "platform/GameObject.h"

namespace hv {

namespace {

// Set on the world and on each simulated body and returned by Physics::gravity, so scripts and
// simulation agree on it.
constexpr float kGravity = -9.81f;
// A pair counts as touching when a point is this close; once touching it
// stays so while the manifold keeps any point, so resting contacts do not
// flicker into repeated entries.
constexpr float kTouchDistance = 0.001f;

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
// The order differs by library: Bullet takes x, y, z, w, while Quat takes w first.
Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The body pointer is set by create and reset by drop, so null means the object is not simulated
// at the moment and callers must use the pending values.
btRigidBody* bodyOf(const Rigidbody& rb) { return static_cast<btRigidBody*>(rb.body); }

// Static means no Rigidbody on the object or on its ancestors. Such bodies still get Bullet's
// kinematic flag in create; the difference matters to PairFilter.
enum class Kind { Static, Kinematic, Dynamic };

// Everything about a collider that goes into its body, with the scale already applied. visit
// compares it with the stored one and rebuilds the body on a difference, so a new collider
// property that affects the shape must be added here.
struct ShapeDesc {
    int type = -1;  // ColliderShape, or -1: a body without a collider
    Vec3 half{0};
    float radius = 0, height = 0;
    int direction = 1;
    Vec3 center{0};  // collider centre, scaled, in the object's rotated frame
    bool trigger = false;
    bool operator==(const ShapeDesc&) const = default;
};

float maxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// Sizes are made positive and kept from reaching zero, as flat or mirrored objects would otherwise
// give degenerate shapes. A box of size (2, 1, 0) at scale (1, 3, 1) gets the half extents (1,
// 1.5, 0.001). A null collider leaves type at -1.
ShapeDesc describe(const Collider* c, Vec3 scale) {
    ShapeDesc d;
    if (!c) return d;
    d.type = static_cast<int>(c->shape);
    d.trigger = c->isTrigger;
    d.center = c->center * scale;
    switch (c->shape) {
        case ColliderShape::Box: d.half = glm::max(glm::abs(c->size * scale) * 0.5f, Vec3(0.001f)); break;
        case ColliderShape::Sphere: d.radius = std::max(std::abs(c->radius) * maxAbs(scale.x, maxAbs(scale.y, scale.z)), 0.001f); break;
        case ColliderShape::Capsule: {
            d.direction = std::clamp(c->direction, 0, 2);
            // The two axes across the capsule: direction 1 (y) gives 2 and 0, so the radius
            // follows the larger of the z and x scales and the height follows the y scale.
            int a = (d.direction + 1) % 3, b = (d.direction + 2) % 3;
            d.radius = std::max(std::abs(c->radius) * maxAbs(scale[a], scale[b]), 0.001f);
            d.height = std::abs(c->height * scale[d.direction]);
            break;
        }
    }
    return d;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d) {
    switch (d.type) {
        case static_cast<int>(ColliderShape::Box): return std::make_unique<btBoxShape>(toBt(d.half));
        case static_cast<int>(ColliderShape::Sphere): return std::make_unique<btSphereShape>(d.radius);
        case static_cast<int>(ColliderShape::Capsule): {
            // The collider's height is end to end; Bullet's is the straight part.
            float straight = std::max(0.0f, d.height - 2 * d.radius);
            // Height 2 with radius 0.5 leaves a straight part of 1. Height 0.6 with the same
            // radius leaves 0, which is a plain sphere.
            if (d.direction == 0) return std::make_unique<btCapsuleShapeX>(d.radius, straight);
            if (d.direction == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, straight);
            return std::make_unique<btCapsuleShape>(d.radius, straight);
        }
        // A simulated object without a collider still needs a shape for its inertia. The small
        // sphere never meets anything, since PairFilter and RayFilter refuse bodies without a
        // collider.
        default: return std::make_unique<btSphereShape>(0.05f);
    }
}

// One body and what it was built from. The body's user pointer refers back to its entry, so an
// entry must not move in memory. The body is declared after the shape it uses and is therefore
// destroyed before it.
struct Entry {
    Ref<GameObject> obj;
    uint64_t id = 0;
    Kind kind = Kind::Static;
    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    // The transform's stamp when the body last took or gave its pose; a different stamp in visit
    // means something else moved the object.
    uint64_t stamp = 0;
    // The number of the last sync that found this object in use; an older number makes sync drop
    // the entry.
    uint64_t round = 0;
    float mass = 0;

    bool hasCollider() const { return desc.type >= 0; }
};

Entry* entryOf(const btCollisionObject* co) { return co ? static_cast<Entry*>(co->getUserPointer()) : nullptr; }
Entry* entryOf(const btBroadphaseProxy* p) { return entryOf(static_cast<const btCollisionObject*>(p->m_clientObject)); }

// Walks up from the parent, so an object does not count as its own ancestor.
bool isAncestor(const GameObject* a, const GameObject* of) {
    for (const GameObject* p = of ? of->parent() : nullptr; p; p = p->parent())
        if (p == a) return true;
    return false;
}

// Colliders in one family (an object and its descendants) never meet, as the
// colliders of one body do not.
bool related(const Entry* a, const Entry* b) {
    const GameObject* oa = a->obj.get();
    const GameObject* ob = b->obj.get();
    // An entry whose object is gone counts as related, so nearCallback makes no contacts for it.
    if (!oa || !ob) return true;
    return isAncestor(oa, ob) || isAncestor(ob, oa);
}

// Which pairs are looked at all: two plain colliders that do not move by
// physics never report anything to each other unless one is a trigger.
struct PairFilter : btOverlapFilterCallback {
    // Bullet asks this when two bounding boxes start to overlap, not at each step. That suffices
    // for kind and trigger, because a change of either rebuilds the body. Family ties can change
    // while the boxes overlap, so nearCallback checks those.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Entry* a = entryOf(p0);
        Entry* b = entryOf(p1);
        if (!a || !b || !a->hasCollider() || !b->hasCollider()) return false;
        if (a->kind == Kind::Static && b->kind == Kind::Static) return a->desc.trigger || b->desc.trigger;
        return true;
    }
};

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    Entry* a = entryOf(pair.m_pProxy0);
    Entry* b = entryOf(pair.m_pProxy1);
    if (!a || !b || related(a, b)) {
        // The pair may have touched before one object was moved under the other. Its old contact
        // points would stay and findContacts would go on counting them, so they are cleared.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct RayFilter {
    // Triggers pass as well: a ray needs just a collider and an object that still exists.
    static bool wanted(btBroadphaseProxy* p) {
        Entry* e = entryOf(p);
        return e && e->hasCollider() && e->obj.get();
    }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* p) const override { return RayFilter::wanted(p) && ClosestRayResultCallback::needsCollision(p); }
};

struct AllRay : btCollisionWorld::AllHitsRayResultCallback {
    using AllHitsRayResultCallback::AllHitsRayResultCallback;
    bool needsCollision(btBroadphaseProxy* p) const override { return RayFilter::wanted(p) && AllHitsRayResultCallback::needsCollision(p); }
};

using PairKey = std::pair<uint64_t, uint64_t>;

// Expects sync, then step, then takeEvents. sync matches the bodies to the scene, step simulates
// and writes poses back, and takeEvents hands over the new contacts. Ray casts see the scene as of
// the last sync. step does not sync by itself.
class BulletWorld : public PhysicsWorld {
public:
    BulletWorld() { makeWorld(); }
    // Members would be destroyed with the entries before the world, leaving it with pointers to
    // dead bodies. Dropping them first takes each body out of the world and resets the Rigidbody
    // pointers to them.
    ~BulletWorld() override { dropAll(); }

    // Mark and sweep: visit stamps what is still in use with the new round number, and whatever
    // keeps an old number is dropped. The ids are gathered first because drop erases from the map
    // being walked.
    void sync(Game& game) override {
        ++round_;
        game.forEachObject([&](GameObject& o) { visit(o); }, false);
        std::vector<uint64_t> gone;
        for (auto& [id, e] : entries_)
            if (e.round != round_) gone.push_back(id);
        for (auto id : gone) drop(id);
    }

    void step(double dt) override {
        // With 0 as the substep limit Bullet takes one step of length dt instead of splitting it
        // into fixed ones, so no leftover time is carried to the next call.
        world_->stepSimulation(static_cast<btScalar>(dt), 0);
        writeBack();
        findContacts();
    }

    // Empties the queue, so an event is delivered once. Events of several steps add up until they
    // are taken.
    std::vector<ContactEvent> takeEvents() override { return std::exchange(events_, {}); }

    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) override {
        btVector3 from, to;
        float length;
        if (!rayEnds(ray, maxDistance, from, to, length)) return false;
        ClosestRay cb(from, to);
        world_->rayTest(from, to, cb);
        if (!cb.hasHit()) return false;
        // Bullet reports the hit as a fraction of the ray: 0.25 on a ray of length 20 is a
        // distance of 5.
        hit = toHit(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
        return hit.object != nullptr;
    }

    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance) override {
        std::vector<RaycastHit> out;
        btVector3 from, to;
        float length;
        if (!rayEnds(ray, maxDistance, from, to, length)) return out;
        AllRay cb(from, to);
        world_->rayTest(from, to, cb);
        for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
            RaycastHit h = toHit(cb.m_collisionObjects[i], cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i], cb.m_hitFractions[i] * length);
            if (h.object) out.push_back(h);
        }
        // Bullet collects the hits in no useful order. Nearest comes first here, and hits at equal
        // distance keep the order in which they were reported.
        std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return out;
    }

    void remove(GameObject& obj) override { drop(obj.id()); }

    void clear() override {
        // The bodies must leave the old world before makeWorld destroys it.
        dropAll();
        makeWorld();
    }

private:
    // Needs entries_ to be empty, as bodies of the old world would not be in the new one.
    void makeWorld() {
        // The old world goes first: it refers to all the parts below.
        world_.reset();
        solver_.reset();
        broadphase_.reset();
        dispatcher_.reset();
        // Small pools: scenes hold tens of bodies, and a full pool falls back
        // to the heap; the default 4096-entry pools cost every start and switch.
        btDefaultCollisionConstructionInfo ci;
        ci.m_defaultMaxPersistentManifoldPoolSize = 256;
        ci.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        config_ = std::make_unique<btDefaultCollisionConfiguration>(ci);
        dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
        dispatcher_->setNearCallback(nearCallback);
        broadphase_ = std::make_unique<btDbvtBroadphase>();
        // Bullet keeps the address of filter_, which is why the filter is a member declared before
        // the broadphase.
        broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
        solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
        world_->setGravity(btVector3(0, kGravity, 0));
        round_ = 0;
    }

    void dropAll() {
        std::vector<uint64_t> ids;
        for (auto& [id, e] : entries_) ids.push_back(id);
        for (auto id : ids) drop(id);
        contacts_.clear();
        events_.clear();
    }

    // The object's own Rigidbody decides first, so a simulated object under another simulated one
    // stays Dynamic. Without its own, a Rigidbody anywhere above makes it Kinematic.
    static Kind kindOf(const GameObject& o) {
        if (auto* rb = o.rigidbody()) return rb->isKinematic ? Kind::Kinematic : Kind::Dynamic;
        for (auto* p = o.parent(); p; p = p->parent())
            if (p->rigidbody()) return Kind::Kinematic;
        return Kind::Static;
    }

    // The body's origin is the collider's centre, not the object's. An unrotated object at (0, 1,
    // 0) with centre (0, 0.5, 0) has its body at (0, 1.5, 0); writeBack subtracts the same offset
    // again.
    static btTransform poseOf(const GameObject& o, const ShapeDesc& d) {
        Quat r = o.transform().rotation();
        Vec3 p = o.transform().position() + r * d.center;
        return btTransform(toBt(r), toBt(p));
    }

    void visit(GameObject& o) {
        Collider* col = o.collider();
        bool hasCol = col && col->enabled;
        Rigidbody* rb = o.rigidbody();
        Kind kind = kindOf(o);
        // Returning before the round is noted is what removes a body: if the collider was just
        // disabled, sync finds the old number and drops the entry.
        if (!hasCol && !(rb && kind == Kind::Dynamic)) return;
        ShapeDesc desc = describe(hasCol ? col : nullptr, o.transform().lossyScale());
        auto it = entries_.find(o.id());
        if (it != entries_.end() && (it->second.kind != kind || !(it->second.desc == desc))) {
            // The shape or the kind of body changed: build it again, keeping its motion.
            if (rb && it->second.kind == Kind::Dynamic && it->second.body) {
                // create gives these to the new body, so a change of scale or shape does not stop
                // a moving object.
                rb->pendingVelocity = fromBt(it->second.body->getLinearVelocity());
                rb->pendingAngular = fromBt(it->second.body->getAngularVelocity());
            }
            // Not forgetting keeps the saved motion and the known contacts, so a body rebuilt
            // while touching something does not report a second entry.
            drop(o.id(), false);
            it = entries_.end();
        }
        if (it == entries_.end()) {
            create(o, kind, desc);
            return;
        }
        Entry& e = it->second;
        e.round = round_;
        // Done at each sync because mass, drag and freezeRotation are plain fields that can be
        // changed at any time.
        if (kind == Kind::Dynamic) tune(e, *rb);
        uint64_t stamp = o.transform().stamp();
        if (stamp != e.stamp) {
            // Moved by code or animation (for simulated bodies: a teleport).
            btTransform pose = poseOf(o, e.desc);
            e.body->setWorldTransform(pose);
            // Bullet derives a kinematic body's velocity from the difference between these two
            // poses. Setting both makes the move a jump without speed; a simulated body keeps the
            // velocity it had.
            e.body->setInterpolationWorldTransform(pose);
            // Ray casts search by bounding box and may come before the next step, so the box has
            // to follow at once.
            world_->updateSingleAabb(e.body.get());
            e.stamp = stamp;
        }
    }

    // Brings the body in line with the Rigidbody's fields. Drag 1 becomes damping 1 - e^-1, about
    // 0.632, which leaves about 0.607 of the speed after half a second; negative drag counts as 0.
    void tune(Entry& e, const Rigidbody& rb) {
        btRigidBody& b = *e.body;
        // Bullet takes mass 0 as immovable, so a simulated body gets at least a tiny mass.
        float mass = std::max(rb.mass, 1e-4f);
        if (mass != e.mass) {
            btVector3 inertia(0, 0, 0);
            e.shape->calculateLocalInertia(mass, inertia);
            b.setMassProps(mass, inertia);
            b.updateInertiaTensor();
            e.mass = mass;
        }
        // Drag d slows a body by e^-d per second; Bullet's damping is the
        // fraction of speed lost per second.
        b.setDamping(1 - std::exp(-std::max(rb.drag, 0.0f)), 1 - std::exp(-std::max(rb.angularDrag, 0.0f)));
        // With factor 0 contacts cannot turn the body.
        b.setAngularFactor(rb.freezeRotation ? 0 : 1);
    }

    void create(GameObject& o, Kind kind, const ShapeDesc& desc) {
        // The entry is filled in place, since the body will keep its address; map nodes stay where
        // they are when others are added or erased.
        Entry& e = entries_[o.id()];
        e.obj = &o;
        e.id = o.id();
        e.kind = kind;
        e.desc = desc;
        e.round = round_;
        e.shape = makeShape(desc);
        Rigidbody* rb = o.rigidbody();
        bool dynamic = kind == Kind::Dynamic;
        // The same lower limit as in tune, so the tune call below finds the mass unchanged. Bodies
        // that are not simulated get mass 0.
        e.mass = dynamic ? std::max(rb->mass, 1e-4f) : 0;
        btVector3 inertia(0, 0, 0);
        if (dynamic) e.shape->calculateLocalInertia(e.mass, inertia);
        // No motion state: poses are set by visit and read by writeBack directly on the body.
        btRigidBody::btRigidBodyConstructionInfo info(e.mass, nullptr, e.shape.get(), inertia);
        info.m_startWorldTransform = poseOf(o, desc);
        info.m_friction = 0.6f;
        info.m_rollingFriction = 0;
        info.m_restitution = 0;
        e.body = std::make_unique<btRigidBody>(info);
        btRigidBody& b = *e.body;
        b.setUserPointer(&e);
        // Bullet skips pairs in which both bodies sleep. Keeping them awake lets triggers notice
        // kinematic bodies, and lets a resting body react when its support is moved away.
        b.forceActivationState(DISABLE_DEACTIVATION);
        int flags = b.getCollisionFlags();
        // Mass 0 made the body static, which Bullet expects never to move. These bodies follow
        // their transforms, so the flag is exchanged before the body joins the world.
        if (!dynamic) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        // Contacts are still found and reported, but they push nothing.
        if (desc.trigger || !e.hasCollider()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.setCollisionFlags(flags);
        if (dynamic) {
            // Without this flag addRigidBody would overwrite the body's own gravity with the
            // world's, and useGravity would have no effect.
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, rb->useGravity() ? kGravity : 0, 0));
            tune(e, *rb);
            b.setLinearVelocity(toBt(rb->pendingVelocity));
            b.setAngularVelocity(toBt(rb->pendingAngular));
            // Fast bodies (a kicked ball) must not pass through thin colliders.
            float inner =
                e.hasCollider()
                    ? (desc.type == static_cast<int>(ColliderShape::Box) ? std::min({desc.half.x, desc.half.y, desc.half.z}) : desc.radius)
                    : 0;
            if (inner > 0) {
                // A ball of radius 0.2 that moves more than 0.2 in one step is swept along its
                // path as a sphere of radius 0.18, which stays inside the real shape.
                b.setCcdMotionThreshold(inner);
                b.setCcdSweptSphereRadius(inner * 0.9f);
            }
        }
        // All bodies share one group and accept all others, which leaves the choice of pairs to
        // PairFilter and nearCallback.
        world_->addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (dynamic) {
            // Force added before the body existed acts in the next step, after which Bullet clears
            // it. Resetting the pending value keeps a later rebuild from applying it again.
            b.applyCentralForce(toBt(rb->pendingForce));
            rb->body = &b;
            rb->pendingForce = Vec3(0);
        }
        e.stamp = o.transform().stamp();
    }

    // Takes the object's body out of the world; forget = the object left the
    // world (destroyed, hidden, no collider), so its contacts end too.
    void drop(uint64_t id, bool forget = true) {
        auto it = entries_.find(id);
        if (it == entries_.end()) return;
        Entry& e = it->second;
        if (GameObject* o = e.obj.get())
            if (Rigidbody* rb = o->rigidbody(); rb && rb->body == e.body.get()) {
                rb->body = nullptr;
                // An object that comes back later starts at rest.
                if (forget) rb->pendingVelocity = rb->pendingAngular = Vec3(0);
            }
        // The world must let go of the body before erasing the entry destroys it.
        world_->removeRigidBody(e.body.get());
        entries_.erase(it);
        // If the object returns and touches the same thing, that counts as a new entry.
        if (forget) std::erase_if(contacts_, [id](const PairKey& k) { return k.first == id || k.second == id; });
    }

    void writeBack() {
        for (auto& [id, e] : entries_) {
            if (e.kind != Kind::Dynamic) continue;
            GameObject* o = e.obj.get();
            if (!o) continue;
            const btTransform& t = e.body->getWorldTransform();
            Quat r = fromBt(t.getRotation());
            Transform& tr = o->transform();
            tr.setRotation(r);
            tr.setPosition(fromBt(t.getOrigin()) - r * e.desc.center);
            // Taking the stamp after the writes keeps the next visit from mistaking them for a
            // teleport.
            e.stamp = tr.stamp();
        }
    }

    // Compares the pairs touching now with those of the step before and queues an event for each
    // new one. A pair that has parted leaves contacts_ without an event, so its next touch is
    // reported again.
    void findContacts() {
        std::set<PairKey> now;
        std::map<PairKey, bool> fresh;  // new pair -> trigger
        int n = dispatcher_->getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            Entry* a = entryOf(m->getBody0());
            Entry* b = entryOf(m->getBody1());
            if (!a || !b) continue;
            // The lower id goes first, so 7 with 3 and 3 with 7 are both the pair (3, 7).
            PairKey key = a->id < b->id ? PairKey{a->id, b->id} : PairKey{b->id, a->id};
            if (contacts_.count(key)) {
                now.insert(key);
                continue;
            }
            bool touching = false;
            // Manifolds also hold points that are near but still apart. The distance is negative
            // when the shapes overlap, so that counts as touching too.
            for (int j = 0; j < points && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= kTouchDistance;
            if (!touching) continue;
            now.insert(key);
            fresh[key] = a->desc.trigger || b->desc.trigger;
        }
        contacts_ = std::move(now);
        // The map yields the pairs in id order, so events do not depend on the order of Bullet's
        // manifolds.
        for (auto& [key, trigger] : fresh) {
            Entry& a = entries_.at(key.first);
            Entry& b = entries_.at(key.second);
            events_.push_back(ContactEvent{a.obj, b.obj, trigger});
        }
    }

    // Turns a ray into the two end points Bullet needs. The direction may have any length except
    // zero. False means nothing can be hit: no bodies, no direction, or a distance of zero or
    // less.
    bool rayEnds(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& length) {
        if (entries_.empty()) return false;
        float dl = glm::length(ray.direction);
        if (!(dl > 0)) return false;
        Vec3 dir = ray.direction / dl;
        // "Unlimited" means as far as the farthest collider, which keeps the
        // ray short enough for exact hit points.
        btVector3 mn, mx;
        broadphase_->getBroadphaseAabb(mn, mx);
        float reach = 0;
        for (int i = 0; i < 8; ++i) {
            // Each bit of i picks the far or near side on one axis: i = 5 takes the maximum x,
            // minimum y and maximum z. The farthest point of a box is one of its corners, so eight
            // suffice.
            Vec3 corner((i & 1 ? mx : mn).x(), (i & 2 ? mx : mn).y(), (i & 4 ? mx : mn).z());
            reach = std::max(reach, glm::length(corner - ray.origin));
        }
        // If the farthest corner is 10 away, an unlimited ray gets length 11, while a limit of 4
        // stays 4. The extra 1 lets the ray end beyond the last collider.
        length = std::min(maxDistance, reach + 1.0f);
        if (!(length > 0)) return false;
        from = toBt(ray.origin);
        to = toBt(ray.origin + dir * length);
        return true;
    }

    // The object is null when the entry's object no longer exists; both ray casts discard such a
    // hit.
    static RaycastHit toHit(const btCollisionObject* co, const btVector3& point, const btVector3& normal, float distance) {
        RaycastHit h;
        Entry* e = entryOf(co);
        h.object = e ? e->obj.get() : nullptr;
        h.point = fromBt(point);
        h.normal = fromBt(normal);
        h.distance = distance;
        return h;
    }

    // The order from here to world_ matters: members are destroyed from the last to the first, so
    // the world goes before the parts it points to.
    PairFilter filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::map<uint64_t, Entry> entries_;  // by object id: creation order, so runs repeat
    // Pairs touching after the last step, the lower id first.
    std::set<PairKey> contacts_;
    std::vector<ContactEvent> events_;
    uint64_t round_ = 0;
};

}  // namespace

std::unique_ptr<PhysicsWorld> makePhysicsWorld() { return std::make_unique<BulletWorld>(); }

// ---- Rigidbody ----

void Rigidbody::setUseGravity(bool g) {
    // Stored as well, because create reads it whenever the body is built or rebuilt.
    useGravity_ = g;
    if (auto* b = bodyOf(*this)) {
        b->setGravity(btVector3(0, g ? kGravity : 0, 0));
        b->activate(true);
    }
}

// Without a body this is the velocity the next body will start with.
Vec3 Rigidbody::velocity() const {
    if (auto* b = bodyOf(*this)) return fromBt(b->getLinearVelocity());
    return pendingVelocity;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (auto* b = bodyOf(*this))
        b->setLinearVelocity(toBt(v));
    else
        pendingVelocity = v;
}

Vec3 Rigidbody::angularVelocity() const {
    if (auto* b = bodyOf(*this)) return fromBt(b->getAngularVelocity());
    return pendingAngular;
}

void Rigidbody::setAngularVelocity(Vec3 v) {
    if (auto* b = bodyOf(*this))
        b->setAngularVelocity(toBt(v));
    else
        pendingAngular = v;
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    // Kinematic bodies follow their transforms, so a force is dropped and not saved for later.
    if (isKinematic) return;
    float m = std::max(mass, 1e-4f);
    btRigidBody* b = bodyOf(*this);
    switch (mode) {
        // Multiplied by the mass, an acceleration becomes a force: 3 on a mass of 2 is a force of
        // 6, which moves the body at 3 again.
        case ForceMode::Acceleration: f *= m; [[fallthrough]];
        case ForceMode::Force:
            if (b)
                b->applyCentralForce(toBt(f));
            else
                pendingForce += f;
            break;
        // An impulse changes the speed at once by its size over the mass: 4 on a mass of 2 adds 2.
        // Without a body the same sum goes into the starting velocity.
        case ForceMode::Impulse:
            if (b)
                b->applyCentralImpulse(toBt(f));
            else
                pendingVelocity += f / m;
            break;
        // Added as it is, so heavy and light bodies change speed alike.
        case ForceMode::VelocityChange:
            if (b)
                b->setLinearVelocity(b->getLinearVelocity() + toBt(f));
            else
                pendingVelocity += f;
            break;
    }
}

namespace Physics {
// Objects created or moved since the last step are found too.
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    auto& g = Game::current();
    // This can create, rebuild and drop bodies, but it does not advance the simulation or add
    // contact events.
    g.physics().sync(g);
    return g.physics().raycast(ray, maxDistance, hit);
}
std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance) {
    auto& g = Game::current();
    g.physics().sync(g);
    return g.physics().raycastAll(ray, maxDistance);
}
Vec3 gravity() { return {0, kGravity, 0}; }
}  // namespace Physics

}  // namespace hv
