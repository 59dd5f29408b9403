// The game code's view of the running game (the free functions of platform/).
#include "engine/Backend.h"
#include "engine/Game.h"
#include "engine/SqliteStore.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/DeviceClock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace hv {

namespace Time {
// Narrowing to float costs precision as the value grows: from 131072 seconds (about 36 hours)
// neighbouring floats lie 1/64 second apart, so long sums of small steps are better kept
// elsewhere.
float time() { return static_cast<float>(Game::current().time()); }
float timeSinceLevelLoad() { return static_cast<float>(Game::current().timeSinceLevelLoad()); }
float deltaTime() { return static_cast<float>(Game::current().deltaTime()); }
float unscaledDeltaTime() { return static_cast<float>(Game::current().unscaledDeltaTime()); }
// Read from a class constant, so it works without a current game and setTimeScale() does not
// change it.
float fixedDeltaTime() { return static_cast<float>(Game::kFixedStep); }
float timeScale() { return Game::current().timeScale(); }
void setTimeScale(float s) { Game::current().setTimeScale(s); }
float realtimeSinceStartup() { return static_cast<float>(Game::current().realtime()); }
long frameCount() { return Game::current().frameCount(); }
}  // namespace Time

// Despite its name, updateFrequency is a period in seconds. The caller owns lastUpdate, one for
// each thing it refreshes. With a period of 0.5 and lastUpdate at 10.0, a call at 10.5 returns
// false because the test is strict; one at 10.6 returns true and stores 10.6. Skipped periods are
// not made up for.
bool refreshGate(float updateFrequency, float& lastUpdate) {
    float now = Time::timeSinceLevelLoad();
    if (now - lastUpdate > updateFrequency) {
        lastUpdate = now;
        return true;
    }
    return false;
}

namespace Input {
namespace {
// While an overlay (a modal panel, the house ads) has the pointer, the game's
// components see no touch and no mouse button: nothing behind a panel answers.
bool pointerFree() { return !Game::current().pointer().taken(); }
}  // namespace
// Zero while the pointer is taken, so loops over the touches simply do not run.
int touchCount() { return pointerFree() ? Game::current().input().touchCount() : 0; }
Touch getTouch(int index) {
    auto& in = Game::current().input();
    // A taken pointer or an index outside 0 to touchCount() - 1 gives a default Touch, and
    // touchAt() is never reached with a bad index.
    if (!pointerFree() || index < 0 || index >= in.touchCount()) return {};
    return in.touchAt(index);
}
bool getMouseButton(int b) { return pointerFree() && Game::current().input().mouseHeld(b); }
bool getMouseButtonDown(int b) { return pointerFree() && Game::current().input().mouseDown(b); }
// The release is hidden as well: a component that saw the press before an overlay took the pointer
// gets no matching release while it stays taken, so it should not count on one to end a drag.
bool getMouseButtonUp(int b) { return pointerFree() && Game::current().input().mouseUp(b); }
// The position and the keys below are not held back by an overlay; only touches and mouse buttons
// are.
Vec2 mousePosition() { return Game::current().input().mousePosition(); }
bool getKey(Key k) { return Game::current().input().keyHeld(k); }
bool getKeyDown(Key k) { return Game::current().input().keyDown(k); }
bool getKeyUp(Key k) { return Game::current().input().keyUp(k); }
// Names match exactly and in lower case; on false, out keeps its old value.
bool keyFromName(const std::string& n, Key& out) {
    static const std::pair<const char*, Key> names[] = {{"escape", Key::Escape}, {"left", Key::Left}, {"right", Key::Right},
                                                        {"up", Key::Up},         {"down", Key::Down}, {"s", Key::S},
                                                        {"space", Key::Space}};
    for (auto& [name, k] : names)
        if (n == name) {
            out = k;
            return true;
        }
    return false;
}
}  // namespace Input

namespace Screen {
int width() { return Game::current().screen().width; }
int height() { return Game::current().screen().height; }
float dpi() { return Game::current().screen().dpi; }
Orientation orientation() { return Game::current().orientation(); }
void setOrientation(Orientation o) { Game::current().setOrientation(o); }
void setNeverSleep(bool never) { Game::current().neverSleep = never; }
bool neverSleep() { return Game::current().neverSleep; }
}  // namespace Screen

namespace SceneManager {
void loadScene(const std::string& name) { Game::current().requestLoad(name); }
void loadScene(int position) { Game::current().requestLoad(position); }
std::string activeSceneName() { return Game::current().activeSceneName(); }
const std::vector<std::string>& sceneList() { return Game::current().sceneList(); }
}  // namespace SceneManager

namespace Store {
bool hasKey(const std::string& key) { return Game::current().store().hasKey(key); }
int32_t getInt(const std::string& key, int32_t def) {
    auto v = Game::current().store().get(key);
    // The type is tested first because std::get throws on the wrong alternative. Nothing is
    // converted: a key written by setString() reads here as def, just like a missing one.
    if (v && std::holds_alternative<int32_t>(*v)) return std::get<int32_t>(*v);
    return def;
}
void setInt(const std::string& key, int32_t value) { Game::current().store().setInt(key, value); }
std::string getString(const std::string& key, const std::string& def) {
    auto v = Game::current().store().get(key);
    // The mirror of getInt(): a stored integer gives def, not its digits.
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return def;
}
void setString(const std::string& key, const std::string& value) { Game::current().store().setString(key, value); }
void save() { Game::current().store().flush(); }
}  // namespace Store

namespace Application {
void quit() { Game::current().requestQuit(); }
// Answers from a setting, not from the build, so a run on another system with that setting counts
// as Android here.
bool isAndroid() { return Game::current().setting("platform") == "android"; }
void openURL(const std::string& url) {
    auto& g = Game::current();
    // The request is recorded and logged before the backend is asked, so a run without a backend
    // still leaves a trace of it.
    g.recorder().intent({{"action", "android.intent.action.VIEW"}, {"type", ""}, {"extras", nlohmann::json::object()}, {"data", url}});
    Log::info("open link " + url);
    if (g.backend()) g.backend()->openURL(url);
}
void captureScreenshot(const std::string& fileName, int superSize) {
    auto& g = Game::current();
    // The name is appended to the data directory as it is, so "a.png" ends up directly inside it.
    std::string path = g.options().dataDir + "/" + fileName;
    g.recorder().captures.push_back({{"file", path}, {"superSize", superSize}});
    Log::info("screen capture " + path + " x" + std::to_string(superSize));
    if (g.backend()) g.backend()->captureScreenshot(g, path, superSize);
}
std::string dataDirectory() { return Game::current().options().dataDir; }
}  // namespace Application

namespace Analytics {
// The parameter's name becomes a key of the record: logScreenView("Map") stores event
// "screen_view" and screen_name "Map".
void logEvent(const std::string& event, const std::string& parameter, const std::string& value) {
    Game::current().recorder().analyticsEvent({{"event", event}, {parameter, value}});
    Log::info("analytics " + event + " " + parameter + "=" + value);
}
void logScreenView(const std::string& screenName) { logEvent("screen_view", "screen_name", screenName); }
}  // namespace Analytics

namespace DeviceClock {
LocalTime now() { return Game::current().clockNow(); }
}  // namespace DeviceClock

namespace AudioListener {
float volume() { return Game::current().listenerVolume; }
// Clamped to 0..1, so 1.5 is stored as 1 and -0.2 as 0.
void setVolume(float v) { Game::current().listenerVolume = v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace AudioListener

namespace Resources {
// An unknown name is logged and gives a default ref instead of an exception; instantiate() tests
// the ref before it uses the name.
TemplateRef load(const std::string& name) {
    if (!Game::current().hasTemplate(name)) {
        Log::error("no resource template \"" + name + "\"");
        return {};
    }
    return {name};
}
}  // namespace Resources

namespace Objects {
GameObject* instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent) {
    if (!t) return nullptr;
    return Game::current().instantiate(t.name, position, rotation, parent);
}
GameObject* instantiate(const TemplateRef& t) { return instantiate(t, Vec3(0), Quat(1, 0, 0, 0)); }
}  // namespace Objects

// Null is a valid value and clears the ref, so a scene can leave the field unset.
void FieldCodec<TemplateRef>::read(const Json& j, TemplateRef& t, LoadContext& ctx) {
    if (j.is_null()) {
        t = {};
        return;
    }
    if (!j.is_string()) ctx.fail("expected a resource template name");
    t.name = j.get<std::string>();
    // The name can be checked only against a current game; without one, any string is accepted
    // here.
    if (auto* g = Game::currentOrNull(); g && !g->hasTemplate(t.name)) ctx.fail("no resource template \"" + t.name + "\"");
}

}  // namespace hv
