// Setting up a running game, and the order of one frame.
#include "engine/Game.h"

#include <filesystem>

#include "engine/AssetsDefault.h"
#include "engine/Backend.h"
#include "engine/GuiPass.h"
#include "engine/ModalPanels.h"
#include "engine/PhysicsWorld.h"
#include "engine/SceneLoader.h"
#include "engine/SqliteStore.h"
#include "engine/services/AdsOverlay.h"
#include "engine/services/Services.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace hv {

namespace {
// One slot per thread, so games on different threads do not see each other. Null while the thread
// has no running game.
thread_local Game* gCurrent = nullptr;

// Makes a game current for one scope and then puts back the one before it, also when the scope is
// left by an early return or an exception.
struct CurrentGuard {
    Game* saved;
    explicit CurrentGuard(Game* g) : saved(gCurrent) { gCurrent = g; }
    ~CurrentGuard() { gCurrent = saved; }
};
}  // namespace

Game& Game::current() {
    if (!gCurrent) throw std::logic_error("no running game");
    return *gCurrent;
}
Game* Game::currentOrNull() { return gCurrent; }

// Replaces the previous_ noted by the constructor, so the destructor hands back what this thread
// had and not what the building thread had.
void Game::becomeCurrentHere() {
    previous_ = gCurrent;
    gCurrent = this;
}

// The game becomes current before its parts are built, so code they run can already reach it. The
// order matters: the assets folder is settled before the loader takes it, and the data folder
// exists before the store's file is named in it.
Game::Game(GameOptions opts) : opts_(std::move(opts)) {
    previous_ = gCurrent;
    gCurrent = this;
    if (opts_.assetsDir.empty()) opts_.assetsDir = defaultAssetsDir();
    std::filesystem::create_directories(opts_.dataDir);
    scene_ = std::make_unique<Scene>();
    loader_ = std::make_unique<SceneLoader>(opts_.assetsDir);
    sceneList_ = loader_->sceneList();
    store_ = std::make_unique<SqliteStore>(opts_.dataDir + "/progress.sqlite");
    if (!store_->problem().empty()) Log::error(store_->problem());
    physics_ = makePhysicsWorld();
    gui_ = std::make_unique<GuiPass>();
    services_ = std::make_unique<EngineServices>(*this);
    adsOverlay_ = std::make_unique<AdsOverlay>(*this);
    pointer_.add(*adsOverlay_, PointerOverlay::kHouseAdsLayer);
    modalPanels_ = std::make_unique<ModalPanels>(*this);
    pointer_.add(*modalPanels_, PointerOverlay::kModalLayer);
    seedRandom();
    // A given clock replaces the system clock as the starting point.
    if (opts_.clock) {
        clockStart_ = *opts_.clock;
        systemClock_ = false;
    }
    if (opts_.screen.width > opts_.screen.height) orientation_ = Orientation::LandscapeLeft;
    // Only noted here: the first frame's loadPending() picks it up. The scene list must hold at
    // least one name.
    pendingLoad_ = sceneList_.front();
}

// The scene ends while this game is current and its physics and store still exist, since ending it
// may run game code that asks for them.
Game::~Game() {
    {
        CurrentGuard g(this);
        endScene();
        physics_.reset();
        store_.reset();
    }
    gCurrent = previous_;
}

// A value from the options wins over the registered default; an unknown key gives an empty string.
std::string Game::setting(const std::string& key) const {
    auto it = opts_.settings.find(key);
    if (it != opts_.settings.end()) return it->second;
    for (auto& e : Settings::all())
        if (e.key == key) return e.defaultValue;
    return "";
}

void Game::setOrientation(Orientation o) {
    orientation_ = o;
    orientationSet_ = true;
    bool landscape = o == Orientation::LandscapeLeft || o == Orientation::LandscapeRight;
    auto& s = opts_.screen;
    // Swapped only when the shape really changes: 1080x1920 turned to landscape becomes 1920x1080,
    // and a second landscape request leaves it so.
    if (landscape != (s.width > s.height)) std::swap(s.width, s.height);
    if (backend_) backend_->orientationChanged(*this);
}

// make runs only when the type has no slot yet. The map keeps ownership; the caller gets a bare
// pointer.
void* Game::staticsSlot(std::type_index t, const std::function<std::shared_ptr<void>()>& make) {
    auto it = statics_.find(t);
    if (it == statics_.end()) it = statics_.emplace(t, make()).first;
    return it->second.get();
}

void Game::frame(double dt) {
    CurrentGuard guard(this);
    if (quit_) return;
    frameDt_ = dt;
    realtime_ += dt;
    ++frameCount_;
    // Game time follows the scale and realtime_ does not: a dt of 0.02 at scale 0.5 adds 0.01
    // here.
    time_ += dt * timeScale_;
    // Polled before beginFrame(), so events the backend feeds now can count in this same frame.
    if (backend_) backend_->pollInput(*this);
    input_.beginFrame();
    loadPending();
    fixedSteps();
    pointer_.route(*this);  // overlays, then UI clicks
    // The list is taken once, so a component added by a start or an update waits for a later frame
    // for its own update. The loop checks each one again because an earlier update may have
    // destroyed or disabled it.
    auto comps = liveComponents();
    runStarts(comps);
    for (auto& r : comps)
        if (auto* c = r.get(); c && c->started && c->enabled() && c->gameObject().activeInHierarchy()) c->update();
    services_->frame();       // main-thread queue, HTTP poll, location
    store_->tick(realtime_);  // retries progress writes that failed
    recorder_.trim();
    scheduler_.run(time_, frameCount_);
    double adt = dt * timeScale_;
    forEachObject(
        [&](GameObject& o) {
            if (auto* a = o.animator()) a->advance(static_cast<float>(adt));
        },
        false);
    cleanup();
    guiPass();
    // Again, because GUI code may destroy objects too.
    cleanup();
    if (backend_) backend_->present(*this);
    // A quit asked for during the frame lets it finish and be shown first; later frames return at
    // the top.
    if (quit_) dispatchQuit();
}

}  // namespace hv
