#pragma once
// Base of every behaviour attached to a scene object.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Task.h"

namespace hv {

class Component : public Tracked {
public:
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    const std::string& className() const { return className_; }

    // Hooks, called by the engine in its frame order.
    virtual void awake() {}        // when created, before any scene-start step
    virtual void start() {}        // scene start / before the first frame tick
    virtual void update() {}       // frame tick
    virtual void fixedUpdate() {}  // physics step
    virtual void onGUI() {}        // immediate-mode GUI pass
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onApplicationQuit() {}
    virtual void onDestroy() {}

    // Calls a registered operation of this component by name after a delay in
    // seconds of game time.
    void invoke(const std::string& operation, float seconds);
    void cancelInvoke();
    // Launches a timed task owned by this component; it runs at once up to its
    // first wait and ends with the component.
    void startTask(Task task);

    template <class T>
    T* getComponent() const {
        return object_->getComponent<T>();
    }

    // Engine use.
    void attach(GameObject* obj, std::string className) {
        object_ = obj;
        className_ = std::move(className);
    }
    bool awakened = false;
    bool started = false;
    std::vector<Task>& tasks() { return tasks_; }

private:
    GameObject* object_ = nullptr;
    std::string className_;
    bool enabled_ = true;
    std::vector<Task> tasks_;
};

}  // namespace hv
