#pragma once
// The running game: scenes, frame loop, time, input, scheduler, services.
// One Game is "a process" as far as the game code can tell. Its members are
// defined by concern: Game.cpp (setup and the frame loop), Clock.cpp,
// Random.cpp, ObjectQueries.cpp, Lifecycle.cpp, FixedSteps.cpp (physics steps
// and contacts), PointerRouting.cpp, GuiPass.cpp.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/InputState.h"
#include "engine/PointerRouting.h"
#include "engine/Recorder.h"
#include "engine/Scheduler.h"
#include "platform/DeviceClock.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Renderer.h"

namespace hv {

class SqliteStore;
class SceneLoader;
class PhysicsWorld;
class Backend;
struct GuiPass;
struct EngineServices;

struct ScreenSpec {
    int width = 1080;
    int height = 1920;
    float dpi = 420;
};

struct GameOptions {
    std::string assetsDir;           // folder holding scenes/, resources/, ...
    std::string dataDir;             // progress store, device id, captures
    std::optional<LocalTime> clock;  // device clock at start; system clock otherwise
    uint32_t seed = 0;
    bool seeded = false;
    ScreenSpec screen;
    std::map<std::string, std::string> settings;
    bool headless = true;
    bool logToStderr = false;
};

struct Scene {
    std::string name;
    std::string file;
    std::vector<std::unique_ptr<GameObject>> roots;
    bool fog = false;
    Color fogColor{0.8f, 0.85f, 0.95f, 1};
    float fogDensity = 0.01f;
    Color ambient{0.35f, 0.38f, 0.45f, 1};
};

class Game {
public:
    explicit Game(GameOptions opts);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    static Game& current();
    static Game* currentOrNull();
    // A game built on another thread becomes this thread's running game,
    // as it would have by being built here.
    void becomeCurrentHere();

    // Runs one frame of the given real (unscaled) length.
    void frame(double dt);
    bool quitRequested() const { return quit_; }
    void requestQuit();

    // Scenes.
    void requestLoad(const std::string& name);
    void requestLoad(int position);
    const std::vector<std::string>& sceneList() const { return sceneList_; }
    Scene& scene() { return *scene_; }
    const std::string& activeSceneName() const { return scene_->name; }
    bool hasScene(const std::string& name) const;

    // Objects.
    GameObject* findAnyByPath(const std::string& path) const;  // active or not
    GameObject* find(const std::string& nameOrPath) const;     // active only
    void forEachObject(const std::function<void(GameObject&)>& f, bool includeInactive = true) const;
    void addRoot(std::unique_ptr<GameObject> obj);
    void destroyObject(GameObject* obj);
    GameObject* instantiate(const std::string& templateName, Vec3 pos, Quat rot, Transform* parent);
    bool hasTemplate(const std::string& name) const;
    void componentAdded(Component* c);
    void activated(GameObject& obj);

    // Time.
    double time() const { return time_; }
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    double deltaTime() const { return inFixed_ ? kFixedStep : frameDt_ * timeScale_; }
    double unscaledDeltaTime() const { return frameDt_; }
    double realtime() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    long frameCount() const { return frameCount_; }
    static constexpr double kFixedStep = 0.02;

    LocalTime clockNow() const;
    void setClock(LocalTime t);

    // Parts of the game.
    InputState& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }
    Recorder& recorder() { return recorder_; }
    SqliteStore& store() { return *store_; }
    PhysicsWorld& physics() { return *physics_; }
    GuiPass& gui() { return *gui_; }
    PointerRouter& pointer() { return pointer_; }
    const GameOptions& options() const { return opts_; }
    std::string setting(const std::string& key) const;
    void setSetting(const std::string& key, const std::string& value) { opts_.settings[key] = value; }
    uint32_t nextRandom();
    ScreenSpec& screen() { return opts_.screen; }
    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation o);
    // The screen was turned from outside (the window): only the record changes.
    void noteOrientation(Orientation o) { orientation_ = o; }
    bool neverSleep = false;
    float listenerVolume = 1;
    Ref<GameObject> selectedUI;
    EngineServices& services() { return *services_; }
    void setBackend(Backend* b) { backend_ = b; }
    Backend* backend() const { return backend_; }

    void* staticsSlot(std::type_index t, const std::function<std::shared_ptr<void>()>& make);

    // UI press requested by a script: runs the bindings in the next frame.
    void queuePress(GameObject* button) { pointer_.queuePress(button); }
    void pressNow(GameObject* button) { pointer_.pressNow(*this, button); }

private:
    void seedRandom();
    void loadPending();
    void endScene();
    void runStarts(const std::vector<Ref<Component>>& comps);
    std::vector<Ref<Component>> liveComponents() const;
    void fixedSteps();
    void deliverContacts();
    void guiPass();
    void cleanup();
    void dispatchQuit();

    GameOptions opts_;
    std::vector<std::string> sceneList_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<Scene> scene_;
    bool building_ = false;
    std::optional<std::string> pendingLoad_;
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<GuiPass> gui_;
    InputState input_;
    Scheduler scheduler_;
    Recorder recorder_;
    Backend* backend_ = nullptr;
    std::map<std::type_index, std::shared_ptr<void>> statics_;
    std::unique_ptr<EngineServices> services_;  // HTTP, location, device, push, ads
    PointerRouter pointer_;
    std::unique_ptr<PointerOverlay> adsOverlay_;   // the house ads, topmost
    std::unique_ptr<PointerOverlay> modalPanels_;  // "modal" UI panels

    double time_ = 0, levelLoadTime_ = 0, fixedTime_ = 0, frameDt_ = 0, realtime_ = 0;
    float timeScale_ = 1;
    bool inFixed_ = false;
    long frameCount_ = 0;
    bool quit_ = false;
    bool quitDispatched_ = false;
    bool destroyedThisFrame_ = false;
    Orientation orientation_ = Orientation::Portrait;
    bool orientationSet_ = false;  // by the scene starting now
    LocalTime clockStart_{};
    double clockStartRealtime_ = 0;
    bool systemClock_ = true;
    uint64_t rngState_ = 0;
    Game* previous_ = nullptr;
};

}  // namespace hv
