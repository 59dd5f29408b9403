/*
 * Implements the object tree: transforms, ownership of children, components and attached parts,
 * and name or tag searches. A parent owns its children and the scene owns the roots, so
 * reparenting moves the owning pointer between those lists. Transforms store local values only;
 * world values are worked out on demand by walking up the parents, and stamps tell when they may
 * have changed. Destruction is first a mark: marked objects stay in their lists but count as
 * inactive and are skipped by child lookups. Activation and new components are reported to the
 * current game, if there is one.
 */
#include "platform/GameObject.h"

#include <atomic>

#include "engine/Game.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/UI.h"

namespace hv {

namespace {
// Atomic because games may be built on different threads; ids start at 1.
std::atomic<uint64_t> nextId{1};
}

// ---- Transform ----

void Transform::setLocalPosition(Vec3 p) {
    pos_ = p;
    ++stamp_;
}
void Transform::setLocalRotation(Quat q) {
    // Normalized here so that repeated small rotations don't build up rounding error and skew the
    // matrix.
    rot_ = glm::normalize(q);
    ++stamp_;
}
void Transform::setLocalScale(Vec3 s) {
    scale_ = s;
    ++stamp_;
}

uint64_t Transform::stamp() const { return owner_.hierarchyStamp(); }

glm::mat4 Transform::localToWorld() const {
    // Applied right to left: scale, then rotation, then translation, then the parent's whole
    // matrix.
    glm::mat4 local = glm::translate(glm::mat4(1), pos_) * glm::mat4_cast(rot_) * glm::scale(glm::mat4(1), scale_);
    if (auto* p = owner_.parent()) return p->transform().localToWorld() * local;
    return local;
}

Vec3 Transform::position() const {
    if (auto* p = owner_.parent()) return p->transform().transformPoint(pos_);
    return pos_;
}

void Transform::setPosition(Vec3 p) {
    if (auto* par = owner_.parent())
        setLocalPosition(par->transform().inverseTransformPoint(p));
    else
        setLocalPosition(p);
}

Quat Transform::rotation() const {
    if (auto* p = owner_.parent()) return p->transform().rotation() * rot_;
    return rot_;
}

void Transform::setRotation(Quat q) {
    // World rotation is parent times local, so the local part is the parent's inverse times the
    // wanted rotation.
    if (auto* p = owner_.parent())
        setLocalRotation(glm::inverse(p->transform().rotation()) * q);
    else
        setLocalRotation(q);
}

// A per-axis product that ignores rotation, so it is approximate when a rotated child sits under
// an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    if (auto* p = owner_.parent()) return p->transform().lossyScale() * scale_;
    return scale_;
}

void Transform::translate(Vec3 d, Space space) {
    // The offset is turned by the world rotation but not scaled, so a distance of 2 stays 2 world
    // units under a scaled parent.
    if (space == Space::Self) d = rotation() * d;
    setPosition(position() + d);
}

void Transform::rotate(Vec3 e, Space space) {
    Quat q = quatFromEuler(e);
    // Multiplying on the right turns about the object's own axes; on the left, in the other
    // branch, about the world's.
    if (space == Space::Self)
        setLocalRotation(rot_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat q = quatAngleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(rot_ * q);
    else
        setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(d) < 1e-9f) return;
    setRotation(lookRotation(d, up));
}

Vec3 Transform::transformPoint(Vec3 p) const { return Vec3(localToWorld() * glm::vec4(p, 1)); }
Vec3 Transform::inverseTransformPoint(Vec3 p) const { return Vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1)); }

Transform* Transform::parent() const {
    auto* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

size_t Transform::childCount() const { return owner_.childCount(); }
Transform* Transform::child(size_t i) const {
    auto* c = owner_.child(i);
    return c ? &c->transform() : nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    GameObject& me = owner_;
    // World values depend on the old parent, so they are read before the object is unhooked.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    std::unique_ptr<GameObject> holder;
    if (auto* old = me.parent()) {
        auto& kids = old->ownedChildren();
        for (auto it = kids.begin(); it != kids.end(); ++it)
            if (it->get() == &me) {
                // The pointer is moved out before the erase; otherwise erasing the entry would
                // delete this object.
                holder = std::move(*it);
                kids.erase(it);
                break;
            }
    } else if (auto* g = Game::currentOrNull()) {
        auto& roots = g->scene().roots;
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->get() == &me) {
                holder = std::move(*it);
                roots.erase(it);
                break;
            }
    }
    // Found in neither the parent's list nor the scene's roots, the object has no owner to move it
    // from, so nothing changes.
    if (!holder) return;
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    me.setParentRaw(np);
    if (np)
        np->ownedChildren().push_back(std::move(holder));
    else if (auto* g = Game::currentOrNull())
        g->scene().roots.push_back(std::move(holder));
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // Local scale is world scale over the parent's: world 6 under a parent of 3 gives 2. A
        // parent axis of 0 can't be divided by, so the world value is used as it is.
        Vec3 ps = np ? np->transform().lossyScale() : Vec3(1);
        setLocalScale(Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z));
    }
    // Needed when worldPositionStays is false: no setter has run, yet the new parent changes the
    // world values.
    ++stamp_;
}

void Transform::detachChildren() {
    while (owner_.childCount() > 0) owner_.child(0)->transform().setParent(nullptr, true);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)), id_(nextId++), transform_(*this) {}
GameObject::~GameObject() = default;

bool GameObject::isAlive(const Component* c) { return c->alive(); }

// Adds the object's own stamp and a multiple of each ancestor's, so moving an ancestor changes the
// result for everything below it. Own stamp 3 under a root with stamp 2 gives 3 + 2 * 1315423911 =
// 2630847825.
uint64_t GameObject::hierarchyStamp() const {
    uint64_t s = transform_.stamp_;
    for (auto* p = parent_; p; p = p->parent_) s += p->transform_.stamp_ * 1315423911ull;
    return s;
}

// One inactive or destroyed ancestor is enough to make the object inactive.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

void GameObject::setActive(bool a) {
    if (active_ == a) return;
    // Read before the flag changes, so activated() is called only when the object really becomes
    // active; switching it on under an inactive parent reports nothing.
    bool wasActive = activeInHierarchy();
    active_ = a;
    if (!wasActive && activeInHierarchy())
        if (auto* g = Game::currentOrNull()) g->activated(*this);
}

std::string GameObject::path() const {
    if (parent_) return parent_->path() + "/" + name_;
    return name_;
}

size_t GameObject::childCount() const {
    size_t n = 0;
    for (auto& c : children_)
        if (!c->destroyed_) ++n;
    return n;
}

// The index counts live children only, in step with childCount(): with a destroyed first child,
// child(0) is the second entry. Past the end gives null.
GameObject* GameObject::child(size_t i) const {
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (i == 0) return c.get();
        --i;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    for (auto& c : children_)
        if (!c->destroyed_) out.push_back(c.get());
    return out;
}

// Goes down one name per level, inactive children included. If the first child called "a" has no
// "b", the search for "a/b" goes on to the next sibling called "a".
GameObject* GameObject::find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& c : children_) {
        if (c->destroyed_ || c->name_ != head) continue;
        if (slash == std::string::npos) return c.get();
        if (auto* r = c->find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}

Component* GameObject::getComponent(const std::string& className) const {
    for (auto& c : components_)
        if (c->className() == className && c->alive()) return c.get();
    return nullptr;
}

// Returns null for a class name the registry doesn't know.
Component* GameObject::addComponent(const std::string& className) {
    const ClassDesc* d = registry().find(className);
    if (!d) return nullptr;
    auto c = d->make();
    c->attach(this, className);
    return addComponent(std::move(c));
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
    if (c->className().empty())
        c->attach(this, "Component");
    else
        c->attach(this, c->className());
    components_.push_back(std::move(c));
    // Taken from the list because c is empty after the move.
    Component* raw = components_.back().get();
    if (auto* g = Game::currentOrNull()) g->componentAdded(raw);
    return raw;
}

std::vector<AudioSource*> GameObject::audioSources() const {
    std::vector<AudioSource*> out;
    for (auto& a : audio_) out.push_back(a.get());
    return out;
}

// Like the other single parts below, created on the first call and returned as it is on later
// ones; addAudioSource() instead adds a new source each time.
MeshRenderer& GameObject::addRenderer() {
    if (!renderer_) renderer_ = std::make_unique<MeshRenderer>();
    return *renderer_;
}
Camera& GameObject::addCamera() {
    if (!camera_) camera_ = std::make_unique<Camera>(*this);
    return *camera_;
}
Light& GameObject::addLight() {
    if (!light_) light_ = std::make_unique<Light>();
    return *light_;
}
Collider& GameObject::addCollider() {
    if (!collider_) collider_ = std::make_unique<Collider>();
    return *collider_;
}
Rigidbody& GameObject::addRigidbody() {
    if (!rigidbody_) rigidbody_ = std::make_unique<Rigidbody>(*this);
    return *rigidbody_;
}
Animator& GameObject::addAnimator() {
    if (!animator_) animator_ = std::make_unique<Animator>(*this);
    return *animator_;
}
AudioSource& GameObject::addAudioSource() {
    audio_.push_back(std::make_unique<AudioSource>(*this));
    return *audio_.back();
}
UIElement& GameObject::addUI() {
    if (!ui_) ui_ = std::make_unique<UIElement>(*this);
    return *ui_;
}
TrailRenderer& GameObject::addTrail() {
    if (!trail_) trail_ = std::make_unique<TrailRenderer>();
    return *trail_;
}

// Marks the whole subtree but frees nothing, so pointers held by a running loop stay usable until
// the owner drops the object. The early return makes a second call harmless.
void GameObject::markDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    for (auto& c : children_) c->markDestroyed();
    kill();
}

// ---- Objects ----

namespace Objects {

GameObject* find(const std::string& nameOrPath) { return Game::current().find(nameOrPath); }

// The false passed to forEachObject leaves out inactive objects, here and in the searches below.
std::vector<GameObject*> findAll(const std::string& name) {
    std::vector<GameObject*> out;
    Game::current().forEachObject(
        [&](GameObject& o) {
            if (o.name() == name) out.push_back(&o);
        },
        false);
    return out;
}

std::vector<GameObject*> findWithPrefix(const std::string& prefix) {
    std::vector<GameObject*> out;
    Game::current().forEachObject(
        [&](GameObject& o) {
            // rfind from position 0 can match only at the start of the name; an empty prefix
            // matches all names.
            if (o.name().rfind(prefix, 0) == 0) out.push_back(&o);
        },
        false);
    return out;
}

std::vector<GameObject*> findWithSuffix(const std::string& suffix) {
    std::vector<GameObject*> out;
    Game::current().forEachObject(
        [&](GameObject& o) {
            const auto& n = o.name();
            // The length is tested first, as the unsigned subtraction would wrap for a name
            // shorter than the suffix.
            if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(&o);
        },
        false);
    return out;
}

std::vector<GameObject*> findAllWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Game::current().forEachObject(
        [&](GameObject& o) {
            if (o.tag() == tag) out.push_back(&o);
        },
        false);
    return out;
}

GameObject* findWithTag(const std::string& tag) {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

void destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->destroyed()) return;
    auto& g = Game::current();
    // The delay is in scaled game time: 1.5 s asked at time 12 falls due at 13.5, and time scale 0
    // holds it back. Zero or less destroys at once.
    if (delaySeconds > 0)
        g.scheduler().destroyLater(obj, g.time() + delaySeconds);
    else
        g.destroyObject(obj);
}

}  // namespace Objects
}  // namespace hv
