// Scenes and objects coming and going: loading a requested scene (the old
// one ends first), awake and start of components, instantiating templates,
// destroying objects and sweeping them at the end of the frame, and the quit.
#include "engine/Backend.h"
#include "engine/Game.h"
#include "engine/PhysicsWorld.h"
#include "engine/SceneLoader.h"
#include "engine/services/Services.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Log.h"

namespace hv {

bool Game::hasScene(const std::string& name) const {
    for (auto& s : sceneList_)
        if (s == name) return true;
    return false;
}

// Only records the name. loadPending() does the work later, so the scene that asks is not torn
// down under its own caller; a second request before then replaces the first.
void Game::requestLoad(const std::string& name) {
    if (!hasScene(name)) {
        Log::error("load: no scene named \"" + name + "\"");
        return;
    }
    pendingLoad_ = name;
}

void Game::requestLoad(int position) {
    if (position < 0 || static_cast<size_t>(position) >= sceneList_.size()) {
        Log::error("load: no scene at position " + std::to_string(position));
        return;
    }
    pendingLoad_ = sceneList_[static_cast<size_t>(position)];
}

// The request is cleared before anything runs, so a load asked for by an awake() or start() below
// is kept for the next call instead of being lost.
void Game::loadPending() {
    if (!pendingLoad_) return;
    std::string name = *pendingLoad_;
    pendingLoad_.reset();
    // While set, componentAdded() and activated() do nothing, so no component wakes in a
    // half-built scene. The catch clears it too, or later objects would never be woken.
    building_ = true;
    std::unique_ptr<Scene> next;
    try {
        next = loader_->loadScene(name, sceneList_);
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
    // The old scene ends only after the new one is built: when loadScene throws, the old one is
    // still in place and untouched.
    endScene();
    scene_ = std::move(next);
    levelLoadTime_ = time_;
    input_.sceneStarted();
    Log::info("scene loaded: " + name);
    // Cleared before the components run, so the test after runStarts() tells whether one of them
    // set the orientation; if none did, the backend is told to free it.
    orientationSet_ = false;
    auto comps = liveComponents();
    // Every awake() comes before the first start() made here. An awake() may destroy or add
    // components, hence the null test on each Ref and the fresh list for runStarts().
    for (auto& r : comps)
        if (auto* c = r.get(); c && !c->awakened) {
            c->awakened = true;
            c->awake();
        }
    runStarts(liveComponents());
    if (!orientationSet_ && backend_) backend_->orientationFree(*this);
    forEachObject(
        [](GameObject& o) {
            for (auto* a : o.audioSources())
                if (a->playOnAwake) a->play();
        },
        false);
}

// Needs a scene in scene_. The onDestroy() calls come first, while objects, services and physics
// still exist; then whatever refers to the objects is emptied, and the objects themselves are
// freed last.
void Game::endScene() {
    for (auto& r : liveComponents())
        if (auto* c = r.get(); c && c->awakened) c->onDestroy();
    scheduler_.clear();
    if (services_) services_->sceneEnded();
    if (physics_) physics_->clear();
    selectedUI = nullptr;
    pointer_.sceneEnded();
    forEachObject([](GameObject& o) {
        for (auto& c : o.components()) c->kill();
        o.kill();
    });
    scene_->roots.clear();
}

// A component that is disabled or on an inactive object is passed over with started still false,
// so a later call can start it. Both flags are set before their callbacks, so a nested call does
// not run them twice.
void Game::runStarts(const std::vector<Ref<Component>>& comps) {
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->started || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
        if (!c->awakened) {
            c->awakened = true;
            c->awake();
        }
        c->started = true;
        c->start();
    }
}

void Game::componentAdded(Component* c) {
    if (building_) return;
    if (c->gameObject().activeInHierarchy() && !c->awakened) {
        c->awakened = true;
        c->awake();
    }
}

// Wakes what has not been awake yet in the subtree. An inactive or destroyed object ends the walk
// for its whole branch, and start() is left to runStarts().
void Game::activated(GameObject& obj) {
    if (building_) return;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeSelf() || o.destroyed()) return;
        for (auto& c : o.components())
            if (!c->awakened && c->alive()) {
                c->awakened = true;
                c->awake();
            }
        for (auto* ch : o.children()) walk(*ch);
    };
    walk(obj);
}

void Game::addRoot(std::unique_ptr<GameObject> obj) {
    obj->setParentRaw(nullptr);
    scene_->roots.push_back(std::move(obj));
}

bool Game::hasTemplate(const std::string& name) const { return loader_->hasTemplate(name); }

// Returns null, with the error logged, when the template cannot be built. The scene or the parent
// owns the result; the returned pointer is only borrowed.
GameObject* Game::instantiate(const std::string& templateName, Vec3 pos, Quat rot, Transform* parent) {
    std::unique_ptr<GameObject> obj;
    building_ = true;
    try {
        obj = loader_->buildTemplate(templateName, this);
    } catch (const SceneError& e) {
        building_ = false;
        Log::error(std::string("instantiate: ") + e.what());
        return nullptr;
    }
    building_ = false;
    obj->setName(templateName + "(Clone)");
    GameObject* raw = obj.get();
    if (parent) {
        obj->setParentRaw(&parent->gameObject());
        parent->gameObject().ownedChildren().push_back(std::move(obj));
    } else {
        addRoot(std::move(obj));
    }
    raw->transform().setPosition(pos);
    raw->transform().setRotation(rot);
    // Called once the object has its parent, position and rotation, so that awake() sees them.
    // Under an inactive parent nothing wakes yet.
    if (raw->activeInHierarchy()) activated(*raw);
    return raw;
}

// Ends the components now but leaves the objects in memory until cleanup(), so pointers held
// during the frame stay valid. A null or already destroyed object is ignored.
void Game::destroyObject(GameObject* obj) {
    if (!obj || obj->destroyed()) return;
    // Listed before any callback runs, because an onDestroy() may change the child lists being
    // walked.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        subtree.push_back(&o);
        for (auto* c : o.children()) walk(*c);
    };
    walk(*obj);
    for (auto* o : subtree) {
        for (auto& c : o->components()) {
            if (!c->alive()) continue;
            if (c->awakened) c->onDestroy();
            scheduler_.forgetOwner(c.get());
            c->kill();
        }
        physics_->remove(*o);
    }
    // Only the top object is marked: its children are freed with it when cleanup() erases it.
    obj->markDestroyed();
    destroyedThisFrame_ = true;
}

void Game::cleanup() {
    if (!destroyedThisFrame_) return;
    destroyedThisFrame_ = false;
    // Drops destroyed objects from a list, then goes down into the survivors. With A owning B and
    // only B destroyed, A stays in the roots and B is erased from A's children.
    std::function<void(std::vector<std::unique_ptr<GameObject>>&)> sweep = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        std::erase_if(list, [](const std::unique_ptr<GameObject>& o) { return o->destroyed(); });
        for (auto& o : list) sweep(o->ownedChildren());
    };
    sweep(scene_->roots);
}

void Game::requestQuit() { quit_ = true; }

// Runs once however often it is called. The flag is set first, so a callback that leads back here
// returns at once.
void Game::dispatchQuit() {
    if (quitDispatched_) return;
    quitDispatched_ = true;
    for (auto& r : liveComponents())
        if (auto* c = r.get()) c->onApplicationQuit();
    Log::info("application quit");
}

}  // namespace hv
