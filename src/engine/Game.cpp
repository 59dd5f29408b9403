#include "engine/Game.h"

#include <ctime>
#include <filesystem>
#include <random>

#include "engine/Backend.h"
#include "engine/GuiPass.h"
#include "engine/PhysicsWorld.h"
#include "engine/SceneLoader.h"
#include "engine/SqliteStore.h"
#include "engine/services/AdsState.h"
#include "engine/services/Services.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/UI.h"

namespace hv {

namespace {
thread_local Game* gCurrent = nullptr;

struct CurrentGuard {
    Game* saved;
    explicit CurrentGuard(Game* g) : saved(gCurrent) { gCurrent = g; }
    ~CurrentGuard() { gCurrent = saved; }
};

LocalTime systemLocalNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t tt = system_clock::to_time_t(now);
    std::tm lt{};
    localtime_r(&tt, &lt);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    local_days day = local_days{year{lt.tm_year + 1900} / month{static_cast<unsigned>(lt.tm_mon + 1)} / std::chrono::day{static_cast<unsigned>(lt.tm_mday)}};
    return LocalTime{day.time_since_epoch()} + hours{lt.tm_hour} + minutes{lt.tm_min} + seconds{lt.tm_sec} + ms;
}

uint64_t splitmix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

Game& Game::current() {
    if (!gCurrent) throw std::logic_error("no running game");
    return *gCurrent;
}
Game* Game::currentOrNull() { return gCurrent; }

Game::Game(GameOptions opts) : opts_(std::move(opts)) {
    previous_ = gCurrent;
    gCurrent = this;
    if (opts_.assetsDir.empty()) opts_.assetsDir = HV_ASSETS_DIR;
    std::filesystem::create_directories(opts_.dataDir);
    scene_ = std::make_unique<Scene>();
    loader_ = std::make_unique<SceneLoader>(opts_.assetsDir);
    sceneList_ = loader_->sceneList();
    store_ = std::make_unique<SqliteStore>(opts_.dataDir + "/progress.sqlite");
    if (!store_->problem().empty()) Log::error(store_->problem());
    physics_ = makePhysicsWorld();
    gui_ = std::make_unique<GuiPass>();
    services_ = std::make_unique<EngineServices>(*this);
    rngState_ = opts_.seeded ? opts_.seed : std::random_device{}();
    if (opts_.clock) {
        clockStart_ = *opts_.clock;
        systemClock_ = false;
    }
    if (opts_.screen.width > opts_.screen.height) orientation_ = Orientation::LandscapeLeft;
    pendingLoad_ = sceneList_.front();
}

Game::~Game() {
    {
        CurrentGuard g(this);
        endScene();
        physics_.reset();
        store_.reset();
    }
    gCurrent = previous_;
}

std::string Game::setting(const std::string& key) const {
    auto it = opts_.settings.find(key);
    if (it != opts_.settings.end()) return it->second;
    for (auto& e : Settings::all())
        if (e.key == key) return e.defaultValue;
    return "";
}

uint32_t Game::nextRandom() { return static_cast<uint32_t>(splitmix(rngState_) >> 32); }

LocalTime Game::clockNow() const {
    if (systemClock_) return systemLocalNow();
    auto elapsed = std::chrono::milliseconds(static_cast<long long>((realtime_ - clockStartRealtime_) * 1000.0 + 0.5));
    return clockStart_ + elapsed;
}

void Game::setClock(LocalTime t) {
    clockStart_ = t;
    clockStartRealtime_ = realtime_;
    systemClock_ = false;
}

void Game::setOrientation(Orientation o) {
    orientation_ = o;
    bool landscape = o == Orientation::LandscapeLeft || o == Orientation::LandscapeRight;
    auto& s = opts_.screen;
    if (landscape != (s.width > s.height)) std::swap(s.width, s.height);
    if (backend_) backend_->orientationChanged(*this);
}

void* Game::staticsSlot(std::type_index t, const std::function<std::shared_ptr<void>()>& make) {
    auto it = statics_.find(t);
    if (it == statics_.end()) it = statics_.emplace(t, make()).first;
    return it->second.get();
}

void Game::requestQuit() { quit_ = true; }

bool Game::hasScene(const std::string& name) const {
    for (auto& s : sceneList_)
        if (s == name) return true;
    return false;
}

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

// ---- objects ----

void Game::forEachObject(const std::function<void(GameObject&)>& f, bool includeInactive) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroyed() || (!includeInactive && !o.activeSelf())) return;
        f(o);
        for (auto* c : o.children()) walk(*c);
    };
    for (size_t i = 0; i < scene_->roots.size(); ++i) walk(*scene_->roots[i]);
}

GameObject* Game::findAnyByPath(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& r : scene_->roots) {
        if (r->destroyed() || r->name() != head) continue;
        if (slash == std::string::npos) return r.get();
        if (auto* f = r->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

GameObject* Game::find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        auto* o = findAnyByPath(nameOrPath);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) { if (!found && o.name() == nameOrPath) found = &o; }, false);
    return found;
}

void Game::addRoot(std::unique_ptr<GameObject> obj) {
    obj->setParentRaw(nullptr);
    scene_->roots.push_back(std::move(obj));
}

void Game::componentAdded(Component* c) {
    if (building_) return;
    if (c->gameObject().activeInHierarchy() && !c->awakened) {
        c->awakened = true;
        c->awake();
    }
}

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

void Game::destroyObject(GameObject* obj) {
    if (!obj || obj->destroyed()) return;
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
    obj->markDestroyed();
    destroyedThisFrame_ = true;
}

bool Game::hasTemplate(const std::string& name) const { return loader_->hasTemplate(name); }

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
    if (raw->activeInHierarchy()) activated(*raw);
    return raw;
}

// ---- frame ----

std::vector<Ref<Component>> Game::liveComponents() const {
    std::vector<Ref<Component>> out;
    forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            if (c->alive()) out.emplace_back(c.get());
    }, false);
    return out;
}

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

void Game::endScene() {
    for (auto& r : liveComponents())
        if (auto* c = r.get(); c && c->awakened) c->onDestroy();
    scheduler_.clear();
    if (services_) services_->sceneEnded();
    if (physics_) physics_->clear();
    selectedUI = nullptr;
    uiPressed_ = nullptr;
    pendingPresses_.clear();
    forEachObject([](GameObject& o) {
        for (auto& c : o.components()) c->kill();
        o.kill();
    });
    scene_->roots.clear();
}

void Game::loadPending() {
    if (!pendingLoad_) return;
    std::string name = *pendingLoad_;
    pendingLoad_.reset();
    building_ = true;
    std::unique_ptr<Scene> next;
    try {
        next = loader_->loadScene(name, sceneList_);
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
    endScene();
    scene_ = std::move(next);
    levelLoadTime_ = time_;
    Log::info("scene loaded: " + name);
    auto comps = liveComponents();
    for (auto& r : comps)
        if (auto* c = r.get(); c && !c->awakened) {
            c->awakened = true;
            c->awake();
        }
    runStarts(liveComponents());
    forEachObject([](GameObject& o) {
        for (auto* a : o.audioSources())
            if (a->playOnAwake) a->play();
    }, false);
}

void Game::fixedSteps() {
    while (fixedTime_ + kFixedStep <= time_ + 1e-9) {
        fixedTime_ += kFixedStep;
        inFixed_ = true;
        auto comps = liveComponents();
        runStarts(comps);
        for (auto& r : comps)
            if (auto* c = r.get(); c && c->started && c->enabled() && c->gameObject().activeInHierarchy()) c->fixedUpdate();
        physics_->sync(*this);
        physics_->step(kFixedStep);
        for (auto& e : physics_->takeEvents()) {
            GameObject* a = e.a.get();
            GameObject* b = e.b.get();
            if (!a || !b) continue;
            for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
                Ref<GameObject> otherRef(other);
                for (auto* c : self->getComponents<Component>()) {
                    if (!otherRef || !c->alive() || !self->activeInHierarchy()) break;
                    if (e.trigger)
                        c->onTriggerEnter(*other);
                    else
                        c->onCollisionEnter(*other);
                }
            }
        }
        inFixed_ = false;
    }
}

void Game::queuePress(GameObject* button) { pendingPresses_.emplace_back(button); }

void Game::pressNow(GameObject* button) {
    if (!button || !button->ui()) return;
    selectedUI = button;
    for (auto& b : button->ui()->onClick) {
        GameObject* target = findAnyByPath(b.target);
        Component* comp = target ? target->getComponent(b.component) : nullptr;
        const ClassDesc* d = registry().find(b.component);
        if (!comp || !d || !d->operations.count(b.operation)) {
            Log::error("button " + button->path() + ": cannot call " + b.component + "." + b.operation + " on " + b.target);
            continue;
        }
        d->operations.at(b.operation).call(*comp, b.argument.value_or(0));
    }
}

void Game::uiEvents() {
    auto presses = std::move(pendingPresses_);
    pendingPresses_.clear();
    for (auto& p : presses)
        if (auto* o = p.get()) pressNow(o);

    auto buttonAt = [&](Vec2 pos) -> GameObject* {
        for (auto* hit : UI::raycastAll(pos)) {
            for (GameObject* o = hit; o; o = o->parent())
                if (o->ui() && (o->ui()->kind == UIKind::Button || o->ui()->kind == UIKind::Slider)) return o;
            return nullptr;  // the topmost element takes the pointer
        }
        return nullptr;
    };
    // House ads lie above the UI and the GUI pass.
    if (adsPointer(*this)) {
        uiPressed_ = nullptr;
        return;
    }
    Vec2 pos = input_.mousePosition();
    // A box or button of the last GUI pass lies above the retained UI: a press
    // there is the GUI's, not the control's underneath.
    auto underGui = [&](Vec2 p) {
        Vec2 g(p.x, static_cast<float>(opts_.screen.height) - p.y);
        for (auto& item : gui_->lastItems)
            if (item.kind != "label" && item.rect.contains(g)) return true;
        return false;
    };
    if (input_.mouseDown(0)) {
        GameObject* b = underGui(pos) ? nullptr : buttonAt(pos);
        uiPressed_ = b;
        selectedUI = b && b->ui()->interactable ? b : nullptr;
    }
    if (auto* p = uiPressed_.get(); p && p->ui() && p->ui()->kind == UIKind::Slider && input_.mouseHeld(0) && p->ui()->interactable) {
        Rect r = p->ui()->screenRect();
        float t = r.width > 0 ? (pos.x - r.x) / r.width : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        p->ui()->setValue(p->ui()->minValue + (p->ui()->maxValue - p->ui()->minValue) * t);
    }
    if (input_.mouseUp(0)) {
        GameObject* b = buttonAt(pos);
        GameObject* p = uiPressed_.get();
        if (p && b == p && p->ui()->kind == UIKind::Button && p->ui()->interactable && p->ui()->visible()) pressNow(p);
        uiPressed_ = nullptr;
    }
}

void Game::cleanup() {
    if (!destroyedThisFrame_) return;
    destroyedThisFrame_ = false;
    std::function<void(std::vector<std::unique_ptr<GameObject>>&)> sweep = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        std::erase_if(list, [](const std::unique_ptr<GameObject>& o) { return o->destroyed(); });
        for (auto& o : list) sweep(o->ownedChildren());
    };
    sweep(scene_->roots);
}

void Game::dispatchQuit() {
    if (quitDispatched_) return;
    quitDispatched_ = true;
    for (auto& r : liveComponents())
        if (auto* c = r.get()) c->onApplicationQuit();
    Log::info("application quit");
}

void Game::frame(double dt) {
    CurrentGuard guard(this);
    if (quit_) return;
    frameDt_ = dt;
    realtime_ += dt;
    ++frameCount_;
    time_ += dt * timeScale_;
    if (backend_) backend_->pollInput(*this);
    input_.beginFrame();
    loadPending();
    fixedSteps();
    uiEvents();
    auto comps = liveComponents();
    runStarts(comps);
    for (auto& r : comps)
        if (auto* c = r.get(); c && c->started && c->enabled() && c->gameObject().activeInHierarchy()) c->update();
    services_->frame();  // main-thread queue, HTTP poll, location
    store_->tick(realtime_);  // retries progress writes that failed
    recorder_.trim();
    scheduler_.run(time_, frameCount_);
    double adt = dt * timeScale_;
    forEachObject([&](GameObject& o) {
        if (auto* a = o.animator()) a->advance(static_cast<float>(adt));
    }, false);
    cleanup();

    // The GUI pass.
    auto& g = *gui_;
    g.items.clear();
    g.screenHeight = opts_.screen.height;
    Vec2 mp = input_.mousePosition();
    Vec2 guiPos(mp.x, static_cast<float>(opts_.screen.height) - mp.y);
    g.clickThisPass = false;
    if (services_->ads->tookPointer) g.downValid = false;
    if (input_.mouseDown(0) && !services_->ads->tookPointer) {
        g.downPos = guiPos;
        g.downValid = true;
    }
    if (input_.mouseUp(0) && g.downValid) {
        g.upPos = guiPos;
        g.clickThisPass = true;
        g.downValid = false;
    }
    for (auto& r : liveComponents())
        if (auto* c = r.get(); c && c->started && c->enabled() && c->gameObject().activeInHierarchy()) c->onGUI();
    if (g.pendingCaption) {
        g.captionMissed = true;
        g.missedCaption = *g.pendingCaption;
        g.pendingCaption.reset();
    }
    g.lastItems = g.items;
    cleanup();
    if (backend_) backend_->present(*this);
    if (quit_) dispatchQuit();
}

// ---- platform entry points that need the game ----

namespace detail {
void* staticsSlot(std::type_index type, const std::function<std::shared_ptr<void>()>& make) {
    return Game::current().staticsSlot(type, make);
}
void waitSeconds(Component* owner, std::coroutine_handle<> h, float seconds) {
    auto& g = Game::current();
    g.scheduler().waitTime(owner, h, g.time() + seconds);
}
void waitFrame(Component* owner, std::coroutine_handle<> h) {
    auto& g = Game::current();
    g.scheduler().waitFrame(owner, h, g.frameCount());
}
void waitUntil(Component* owner, std::coroutine_handle<> h, std::function<bool()> ready) {
    Game::current().scheduler().waitUntil(owner, h, std::move(ready));
}
}  // namespace detail

void Task::reset() {
    if (!h_) return;
    if (auto* g = Game::currentOrNull()) g->scheduler().forgetHandle(h_);
    h_.destroy();
    h_ = {};
}

Component::~Component() = default;

void Component::invoke(const std::string& operation, float seconds) {
    auto& g = Game::current();
    g.scheduler().invoke(this, operation, g.time() + seconds);
}

void Component::cancelInvoke() { Game::current().scheduler().cancelInvokes(this); }

void Component::startTask(Task task) {
    std::erase_if(tasks_, [](const Task& t) { return t.done(); });
    if (task.done()) return;
    task.handle().promise().owner = this;
    auto h = task.handle();
    tasks_.push_back(std::move(task));
    h.resume();
}

}  // namespace hv
