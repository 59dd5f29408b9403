/*
 * Builds the scene as a tree in which a GameObject owns its children, components and optional
 * parts through unique_ptr, while links back to a parent or owner are plain pointers and
 * references. The Transform is a direct member that stores local values and has no fields for
 * world ones. Typed component lookups walk the owned list, skip entries that are no longer alive
 * and return pointers the caller must not delete. The functions in Objects search the whole scene
 * and remove objects from it.
 */
#pragma once
// The scene graph: named objects with a transform, children, optional parts
// (renderer, camera, light, collider, body, animator, sounds, UI element) and
// components.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace hv {

// Declared here without their definitions, so code that uses what a getter such as camera()
// returns must include that part's own header.
class GameObject;
class Component;
class MeshRenderer;
class Camera;
class Light;
class Collider;
class Rigidbody;
class Animator;
class AudioSource;
class UIElement;
class TrailRenderer;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return pos_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return rot_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s);
    // Converted from the quaternion on every read, so the angles once set are not kept: 370
    // degrees is the same rotation as 10 and need not read back as 370.
    Vec3 localEulerAngles() const { return eulerFromQuat(rot_); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(quatFromEuler(e)); }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 e) { setRotation(quatFromEuler(e)); }
    Vec3 lossyScale() const;

    // The three axes come from the world rotation alone, so scale does not change their length; an
    // unrotated object gives (0, 0, 1) here.
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    void translate(Vec3 d, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3(0, 1, 0));

    glm::mat4 localToWorld() const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    // Rotates without moving or scaling, which suits directions; use transformPoint for places.
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }

    Transform* parent() const;
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* child(size_t i) const;
    void detachChildren();

    // Bumped on every change of this transform or one above it; the physics
    // world uses it to keep colliders in step with moved objects.
    uint64_t stamp() const;

private:
    GameObject& owner_;
    Vec3 pos_{0};
    Quat rot_{1, 0, 0, 0};
    Vec3 scale_{1};
    uint64_t stamp_ = 1;
    friend class GameObject;
};

class GameObject : public Tracked {
public:
    explicit GameObject(std::string name);
    // Needs its body where the part types are complete, because the unique_ptr members cannot
    // delete types that are merely declared here.
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool a);
    bool destroyed() const { return destroyed_; }
    // Object path in its scene ("Canvas/PausePanel").
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const;
    GameObject* child(size_t i) const;
    // A direct child by name, or a path of names below this object.
    GameObject* find(const std::string& path) const;
    std::vector<GameObject*> children() const;

    // The raw list, without the isAlive filter the typed lookups apply.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        // The first live match in list order wins. The cast also accepts a base class of the
        // component, and it needs Component's full definition wherever this template is used.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && isAlive(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && isAlive(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, starting with this object: if the first child's own child matches and so does
    // the second child, the grandchild is returned. Null when the whole subtree has no match.
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children())
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    Component* getComponent(const std::string& className) const;
    // Creates a registered component class by name and attaches it.
    Component* addComponent(const std::string& className);
    // Takes over ownership; the returned pointer merely refers to the component.
    Component* addComponent(std::unique_ptr<Component> c);

    // Optional parts.
    MeshRenderer* renderer() const { return renderer_.get(); }
    // Null while the object has no such part, so test before use, as the dancing Santa does with
    // his animator.
    Camera* camera() const { return camera_.get(); }
    Light* light() const { return light_.get(); }
    Collider* collider() const { return collider_.get(); }
    Rigidbody* rigidbody() const { return rigidbody_.get(); }
    Animator* animator() const { return animator_.get(); }
    UIElement* ui() const { return ui_.get(); }
    TrailRenderer* trail() const { return trail_.get(); }
    std::vector<AudioSource*> audioSources() const;

    MeshRenderer& addRenderer();
    Camera& addCamera();
    Light& addLight();
    Collider& addCollider();
    Rigidbody& addRigidbody();
    Animator& addAnimator();
    AudioSource& addAudioSource();
    UIElement& addUI();
    TrailRenderer& addTrail();

    static bool isAlive(const Component* c);

    // Engine use.
    std::vector<std::unique_ptr<GameObject>>& ownedChildren() { return children_; }
    // Writes the back pointer and nothing else: the caller must also move the owning unique_ptr
    // between the ownedChildren lists, or the two directions of the tree disagree.
    void setParentRaw(GameObject* p) { parent_ = p; }
    void markDestroyed();
    uint64_t id() const { return id_; }
    uint64_t hierarchyStamp() const;

private:
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyed_ = false;
    uint64_t id_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    // Members are destroyed in reverse order, so whatever the destructor body leaves in place goes
    // parts first, then components, then children. Reordering these fields changes that.
    std::vector<std::unique_ptr<Component>> components_;
    std::unique_ptr<MeshRenderer> renderer_;
    std::unique_ptr<Camera> camera_;
    std::unique_ptr<Light> light_;
    std::unique_ptr<Collider> collider_;
    std::unique_ptr<Rigidbody> rigidbody_;
    std::unique_ptr<Animator> animator_;
    // Held by pointer so that a source keeps its address when the list grows.
    std::vector<std::unique_ptr<AudioSource>> audio_;
    std::unique_ptr<UIElement> ui_;
    std::unique_ptr<TrailRenderer> trail_;
    friend class Transform;
};

// Scene-wide queries and object lifetime.
namespace Objects {
GameObject* find(const std::string& nameOrPath);
std::vector<GameObject*> findAll(const std::string& name);
std::vector<GameObject*> findWithPrefix(const std::string& prefix);
std::vector<GameObject*> findWithSuffix(const std::string& suffix);
GameObject* findWithTag(const std::string& tag);
std::vector<GameObject*> findAllWithTag(const std::string& tag);
// Removes the object (and its subtree) now; with a delay, after that many
// seconds of game time.
void destroy(GameObject* obj, float delaySeconds = 0);
}  // namespace Objects

}  // namespace hv
