/*
 * Builds the live GameObjects of a scene or a resource template from JSON files under the assets
 * folder, and refuses input that does not fit. A load reads and limits the JSON text, sets up one
 * Ctx for the whole run, then goes down the object tree: buildObject creates an object or copies a
 * template, and fill applies its parts, children and components, calling back for the levels
 * below. A template entry is built first from the template's own JSON, then the entry's changes
 * are laid over that copy. Lookups of other objects are deferred through the Ctx and run once the
 * tree is complete, so an object may refer to one that comes later. Parsed templates are kept in a
 * cache shared by later loads.
 */
#include "engine/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "engine/FileKind.h"
#include "engine/JsonText.h"
#include "engine/animation/AnimationController.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/UI.h"

namespace fs = std::filesystem;

namespace hv {

// State of a single load, passed by reference down the whole recursion. The deferred steps capture
// its address, so it must live, and stay in place, until they have run; loadScene and
// buildTemplate run them before their Ctx goes out of scope.
struct SceneLoader::Ctx : LoadContext {
    std::vector<std::function<void()>> deferred;
    std::vector<std::unique_ptr<GameObject>>* sceneRoots = nullptr;  // while building a scene
    std::shared_ptr<GameObject*> rootSlot;                           // root of the template being built, once it exists
    // Set when a template copy is begun and cleared by the first object actually created, so that
    // the copy's root fills rootSlot and its descendants do not overwrite it.
    bool fillSlot = false;
    Game* game = nullptr;
    // Names of the templates being expanded, outermost first; buildObject compares a new name with
    // these to stop a template that leads back to itself.
    std::vector<std::string> templateStack;
    int depth = 0;          // objects being built, outermost first
    int objects = 0;        // objects built so far, template copies' included
    std::string outerFile;  // the scene or template being loaded

    // Matches the first segment against the roots and leaves the rest to find: for "A/B/C" it
    // looks for a root "A" and asks it for "B/C". When several roots share the name, a failed
    // search below one goes on to the next. Destroyed roots are skipped.
    static GameObject* byPath(const std::vector<std::unique_ptr<GameObject>>& roots, const std::string& path) {
        auto slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (auto& r : roots) {
            if (r->destroyed() || r->name() != head) continue;
            if (slash == std::string::npos) return r.get();
            if (auto* f = r->find(path.substr(slash + 1))) return f;
        }
        return nullptr;
    }
    // Looks inside the template copy first, so two copies of a template each find their own parts;
    // a path not found there is then looked up in the scene being built, or else in the running
    // game. An empty path or "." means the copy's root, and only when there is such a root.
    // Returns null when nothing matches.
    GameObject* resolve(const std::string& path) override {
        if (rootSlot && *rootSlot) {
            GameObject* root = *rootSlot;
            if (path.empty() || path == ".") return root;
            if (auto* f = root->find(path)) return f;
        }
        if (sceneRoots) return byPath(*sceneRoots, path);
        if (game) return game->findAnyByPath(path);
        return nullptr;
    }
    // Stores a step to run after the tree is built. The slot is captured as a shared pointer, not
    // the object it points to, because the copy's root may not exist yet when the step is stored.
    void defer(std::function<void()> step) override {
        // References inside a template resolve against that template's copy.
        deferred.push_back([this, slot = rootSlot, step = std::move(step)] {
            // By now rootSlot belongs to whatever the load ended with, so the slot of the time of
            // deferring is put back just for this step.
            auto saved = rootSlot;
            rootSlot = slot;
            step();
            rootSlot = saved;
        });
    }
};

namespace {

// Key lists are scanned, not built into sets: a scene checks thousands of parts.
const std::initializer_list<std::string_view> kObjectKeys = {
    "name",     "tag",       "active",   "position", "rotation", "scale", "template",   "mesh",     "camera", "light",
    "collider", "rigidbody", "animator", "audio",    "trail",    "ui",    "components", "children", "comment"};

// An unknown key fails the load instead of being ignored, so a misspelt key cannot silently leave
// a default in place. Callers go on to use the value as an object, so they rely on ctx.fail not
// returning.
void checkKeys(const Json& j, std::initializer_list<std::string_view> allowed, const LoadContext& ctx, const std::string& what) {
    if (!j.is_object()) ctx.fail(what + " must be a JSON object");
    for (auto& [k, v] : j.items())
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) ctx.fail("unknown key \"" + k + "\" in " + what);
}

// T follows the type of the default passed in: 60.0f reads a float and 40 an int, so changing a
// default's literal also changes what is read.
template <class T>
T num(const Json& j, const char* key, T def, LoadContext& ctx) {
    if (!j.contains(key)) return def;
    std::string saved = ctx.field;
    // The key is noted while the value is read, so an error can name it, and the former field is
    // put back afterwards. The other readers with a saved field do the same.
    ctx.field = key;
    T v = sceneNumber<T>(j[key], ctx);
    ctx.field = saved;
    return v;
}

// Only a JSON boolean is accepted; 0, 1 or "true" fail the load rather than being converted.
bool flag(const Json& j, const char* key, bool def, LoadContext& ctx) {
    if (!j.contains(key)) return def;
    if (!j[key].is_boolean()) ctx.fail(std::string("\"") + key + "\" must be true or false");
    return j[key].get<bool>();
}

std::string text(const Json& j, const char* key, const std::string& def, LoadContext& ctx) {
    if (!j.contains(key)) return def;
    if (!j[key].is_string()) ctx.fail(std::string("\"") + key + "\" must be a text");
    return j[key].get<std::string>();
}

Vec3 vec3(const Json& j, const char* key, Vec3 def, LoadContext& ctx) {
    if (!j.contains(key)) return def;
    std::string saved = ctx.field;
    ctx.field = key;
    Vec3 v;
    FieldCodec<Vec3>::read(j[key], v, ctx);
    ctx.field = saved;
    return v;
}

Vec2 vec2(const Json& j, const char* key, Vec2 def, LoadContext& ctx) {
    if (!j.contains(key)) return def;
    std::string saved = ctx.field;
    ctx.field = key;
    Vec2 v;
    FieldCodec<Vec2>::read(j[key], v, ctx);
    ctx.field = saved;
    return v;
}

Color color(const Json& j, const char* key, Color def, LoadContext& ctx) {
    if (!j.contains(key)) return def;
    std::string saved = ctx.field;
    ctx.field = key;
    Color c;
    FieldCodec<Color>::read(j[key], c, ctx);
    ctx.field = saved;
    return c;
}

// A missing key and an explicit null both give no picture, so a copy can write null to take away
// the picture of its template.
PictureRef picture(const Json& j, const char* key, LoadContext& ctx) {
    if (!j.contains(key) || j[key].is_null()) return nullptr;
    std::string saved = ctx.field;
    ctx.field = key;
    PictureRef p;
    FieldCodec<PictureRef>::read(j[key], p, ctx);
    ctx.field = saved;
    return p;
}

// Maps a text to an enum value. An unknown text fails with all accepted names listed; the map
// keeps them sorted, so the message reads the same each time.
template <class E>
E choose(const Json& j, const char* key, E def, const std::map<std::string, E>& names, LoadContext& ctx) {
    if (!j.contains(key)) return def;
    std::string s = text(j, key, "", ctx);
    auto it = names.find(s);
    if (it == names.end()) {
        std::string all;
        for (auto& [n, v] : names) all += (all.empty() ? "" : ", ") + n;
        ctx.fail(std::string("\"") + key + "\" must be one of " + all + ", not \"" + s + "\"");
    }
    return it->second;
}

// Shared by readUI and parseAlign, so both accept the same names.
const std::map<std::string, TextAlign> kAligns = {
    {"upper-left", TextAlign::UpperLeft},   {"upper-center", TextAlign::UpperCenter},   {"upper-right", TextAlign::UpperRight},
    {"middle-left", TextAlign::MiddleLeft}, {"middle-center", TextAlign::MiddleCenter}, {"middle-right", TextAlign::MiddleRight},
    {"lower-left", TextAlign::LowerLeft},   {"lower-center", TextAlign::LowerCenter},   {"lower-right", TextAlign::LowerRight}};

}  // namespace

TextAlign parseAlign(const Json& j, const char* key, TextAlign def, LoadContext& ctx) { return choose(j, key, def, kAligns, ctx); }

SceneLoader::SceneLoader(std::string assetsDir) : dir_(std::move(assetsDir)) {}

// Reads a whole file and parses it, turning each kind of failure into a SceneError that begins
// with the path. The size is limited before reading, to avoid allocating for a huge file, and
// again after, when the real length is known.
Json SceneLoader::readJson(const std::string& path) {
    // A folder or a pipe here would fail deep in the stream (or block): say what it is.
    if (std::string what = notAFile(path); !what.empty()) throw SceneError(path + ": is " + what + ", not a JSON file");
    // With an error code a failed size query does not throw; the text is then read through the
    // stream iterators alone and only the later size check applies.
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (!ec && size > kMaxJsonBytes)
        throw SceneError(path + ": " + std::to_string(size) + " bytes is more than any game file (at most " +
                         std::to_string(kMaxJsonBytes) + ")");
    std::string text;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw SceneError(path + ": cannot be read");
        if (!ec) {  // in one read, not through a stream's growing copies
            text.resize(size);
            in.read(text.data(), static_cast<std::streamsize>(size));
            // The file may have become shorter since its size was asked, so the text is cut to the
            // bytes that really arrived.
            text.resize(static_cast<size_t>(in.gcount()));
        }
        text.append(std::istreambuf_iterator<char>(in.rdbuf()), std::istreambuf_iterator<char>());  // any that came since
    } catch (const std::ios_base::failure& e) {
        throw SceneError(path + ": cannot be read (" + std::string(e.what()) + ")");
    }
    // Catches a file that grew after the first check, or one whose size could not be asked.
    if (text.size() > kMaxJsonBytes) throw SceneError(path + ": more than " + std::to_string(kMaxJsonBytes) + " bytes");
    Json j;
    // The normal way out. What follows runs only when this reader refuses the text, and serves to
    // find a message that says why.
    if (readJsonText(text, j)) return j;
    // Deep values would exhaust the stack wherever a value is copied or shown;
    // deep object trees are the loader's to refuse, naming the object.
    if (jsonNesting(text, kMaxJsonDepth, "children") > kMaxJsonDepth)
        throw SceneError(path + ": lists and objects nest more than " + std::to_string(kMaxJsonDepth) + " deep");
    // Parsed a second time for the exception's description of the place and cause; should this
    // parser accept the text, its result is used.
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {  // a syntax error, or a number out of range ("1e999")
        throw SceneError(path + ": not valid JSON (" + std::string(e.what()) + ")");
    }
}

// Reads the order file afresh on each call. An empty list is refused, so a caller may take the
// first entry without checking.
std::vector<std::string> SceneLoader::sceneList() const {
    std::string path = dir_ + "/scenes/order.json";
    Json j = readJson(path);
    if (!j.is_array() || j.empty()) throw SceneError(path + ": must be a non-empty list of scene names");
    std::vector<std::string> out;
    for (auto& e : j) {
        if (!e.is_string()) throw SceneError(path + ": every entry must be a scene name");
        out.push_back(e.get<std::string>());
    }
    return out;
}

// True for a cached template or an existing file. The file is not parsed here, so templateJson can
// still fail for a name that passes.
bool SceneLoader::hasTemplate(const std::string& name) const {
    if (templates_.count(name)) return true;
    return fs::exists(dir_ + "/resources/" + name + ".json");
}

// Returns a reference into the cache, and buildObject holds on to it while nested templates are
// loaded. The cache must therefore keep its elements in place when others are added.
const Json& SceneLoader::templateJson(const std::string& name) const {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second;
    std::string path = dir_ + "/resources/" + name + ".json";
    if (!fs::exists(path)) throw SceneError("no resource template \"" + name + "\" (" + path + ")");
    // The right side of an assignment is evaluated first, so when readJson throws, no empty entry
    // is left behind to be taken for a loaded template.
    return templates_[name] = readJson(path);
}

// Reads the shape before "smooth", whose default depends on it: a box is flat shaded unless told
// otherwise, each other shape smooth. With {"shape": "sphere"} smooth becomes true, with {} the
// shape is a box and smooth is false.
void SceneLoader::readMesh(GameObject& obj, const Json& m, Ctx& ctx) {
    checkKeys(m, {"shape", "color", "picture", "smooth", "enabled", "unlit", "emission", "flipX"}, ctx, "mesh");
    auto& r = obj.addRenderer();
    static const std::map<std::string, Shape> kShapes = {{"box", Shape::Box},   {"sphere", Shape::Sphere},   {"cylinder", Shape::Cylinder},
                                                         {"cone", Shape::Cone}, {"capsule", Shape::Capsule}, {"plane", Shape::Plane},
                                                         {"quad", Shape::Quad}};
    r.shape = choose(m, "shape", Shape::Box, kShapes, ctx);
    r.material().color = color(m, "color", Color{}, ctx);
    r.material().picture = picture(m, "picture", ctx);
    r.material().unlit = flag(m, "unlit", false, ctx);
    r.material().emission = color(m, "emission", Color{0, 0, 0, 1}, ctx);
    r.smooth = flag(m, "smooth", r.shape != Shape::Box, ctx);
    r.enabled = flag(m, "enabled", true, ctx);
    r.flipX = flag(m, "flipX", false, ctx);
}

void SceneLoader::readCamera(GameObject& obj, const Json& c, Ctx& ctx) {
    checkKeys(c, {"fov", "orthographic", "size", "near", "far", "enabled", "background", "depth"}, ctx, "camera");
    auto& cam = obj.addCamera();
    cam.fieldOfView = num(c, "fov", 60.0f, ctx);
    cam.orthographic = flag(c, "orthographic", false, ctx);
    cam.orthographicSize = num(c, "size", 5.0f, ctx);
    cam.nearClip = num(c, "near", 0.3f, ctx);
    cam.farClip = num(c, "far", 1000.0f, ctx);
    cam.enabled = flag(c, "enabled", true, ctx);
    cam.depth = num(c, "depth", 0.0f, ctx);
    // Without the key the camera keeps the background it was created with, unlike the settings
    // above, which get a default written here.
    cam.background = color(c, "background", cam.background, ctx);
}

void SceneLoader::readLight(GameObject& obj, const Json& l, Ctx& ctx) {
    checkKeys(l, {"type", "color", "intensity", "range", "spotAngle", "enabled"}, ctx, "light");
    auto& li = obj.addLight();
    static const std::map<std::string, LightType> kTypes = {
        {"directional", LightType::Directional}, {"point", LightType::Point}, {"spot", LightType::Spot}};
    li.type = choose(l, "type", LightType::Directional, kTypes, ctx);
    li.color = color(l, "color", Color{}, ctx);
    li.intensity = num(l, "intensity", 1.0f, ctx);
    li.range = num(l, "range", 10.0f, ctx);
    li.spotAngle = num(l, "spotAngle", 30.0f, ctx);
    li.enabled = flag(l, "enabled", true, ctx);
}

// Keys for all shapes are read whatever the shape is, so a radius on a box is accepted and checked
// too. The range checks come last, once every value is in place.
void SceneLoader::readCollider(GameObject& obj, const Json& c, Ctx& ctx) {
    checkKeys(c, {"shape", "center", "size", "radius", "height", "direction", "trigger", "enabled"}, ctx, "collider");
    auto& col = obj.addCollider();
    static const std::map<std::string, ColliderShape> kShapes = {
        {"box", ColliderShape::Box}, {"sphere", ColliderShape::Sphere}, {"capsule", ColliderShape::Capsule}};
    col.shape = choose(c, "shape", ColliderShape::Box, kShapes, ctx);
    col.center = vec3(c, "center", Vec3(0), ctx);
    col.size = vec3(c, "size", Vec3(1), ctx);
    col.radius = num(c, "radius", 0.5f, ctx);
    col.height = num(c, "height", 2.0f, ctx);
    // An axis index; the default 1 is the y axis, and the check below refuses anything outside 0
    // to 2.
    col.direction = num(c, "direction", 1, ctx);
    col.isTrigger = flag(c, "trigger", false, ctx);
    col.enabled = flag(c, "enabled", true, ctx);
    if (col.direction < 0 || col.direction > 2) ctx.fail("collider \"direction\" is 0 (x), 1 (y) or 2 (z)");
    if (col.size.x < 0 || col.size.y < 0 || col.size.z < 0 || col.radius < 0 || col.height < 0)
        ctx.fail("collider sizes must not be negative");
}

void SceneLoader::readRigidbody(GameObject& obj, const Json& b, Ctx& ctx) {
    checkKeys(b, {"mass", "gravity", "kinematic", "drag", "angularDrag", "freezeRotation"}, ctx, "rigidbody");
    auto& rb = obj.addRigidbody();
    rb.mass = num(b, "mass", 1.0f, ctx);
    rb.setUseGravity(flag(b, "gravity", true, ctx));
    rb.isKinematic = flag(b, "kinematic", false, ctx);
    rb.drag = num(b, "drag", 0.0f, ctx);
    rb.angularDrag = num(b, "angularDrag", 0.05f, ctx);
    rb.freezeRotation = flag(b, "freezeRotation", false, ctx);
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // refused along with zero and negative masses.
    if (!(rb.mass > 0)) ctx.fail("rigidbody \"mass\" must be above 0");
}

// Takes either a controller name alone or an object with more settings. The controller is loaded
// during the scene load, so a missing controller or an unknown state fails here and not when the
// animation first plays.
void SceneLoader::readAnimator(GameObject& obj, const Json& a, Ctx& ctx) {
    auto& an = obj.addAnimator();
    if (a.is_string())
        an.controller = a.get<std::string>();
    else {
        checkKeys(a, {"controller", "state", "enabled", "speed"}, ctx, "animator");
        an.controller = text(a, "controller", "", ctx);
        an.enabled = flag(a, "enabled", true, ctx);
        an.speed = num(a, "speed", 1.0f, ctx);
        if (a.contains("state")) an.setStateRaw(text(a, "state", "", ctx), 0);
    }
    if (!an.controller.empty()) {
        std::shared_ptr<const AnimController> c;
        try {
            c = requireAnimController(dir_, an.controller);
        } catch (const SceneError& e) {
            // Failed again through ctx, so that the report goes by the object being read and not
            // only by the controller's own problem.
            ctx.fail(std::string("animator: ") + e.what());
        }
        // A state set by the "state" key, or already on the animator, is kept and must exist in
        // the controller; only an animator without one starts in the controller's default state.
        if (an.currentStateName().empty())
            an.setStateRaw(c->defaultState, 0);
        else if (!c->state(an.currentStateName()))
            ctx.fail("animator: controller \"" + an.controller + "\" has no state \"" + an.currentStateName() + "\"");
    }
}

// A plain text entry is short for a source with just a clip, whose other settings stay as
// addAudioSource made them. Sources are added in list order.
void SceneLoader::readAudio(GameObject& obj, const Json& list, Ctx& ctx) {
    if (!list.is_array()) ctx.fail("\"audio\" must be a list of sound sources");
    for (auto& s : list) {
        auto& src = obj.addAudioSource();
        if (s.is_string()) {
            src.clip = s.get<std::string>();
            continue;
        }
        checkKeys(s, {"clip", "volume", "loop", "playOnAwake"}, ctx, "audio source");
        src.clip = text(s, "clip", "", ctx);
        src.volume = num(s, "volume", 1.0f, ctx);
        src.loop = flag(s, "loop", false, ctx);
        src.playOnAwake = flag(s, "playOnAwake", false, ctx);
    }
}

void SceneLoader::readTrail(GameObject& obj, const Json& t, Ctx& ctx) {
    checkKeys(t, {"enabled", "time", "width", "color"}, ctx, "trail");
    auto& tr = obj.addTrail();
    tr.enabled = flag(t, "enabled", true, ctx);
    tr.time = num(t, "time", 0.5f, ctx);
    tr.width = num(t, "width", 0.2f, ctx);
    tr.color = color(t, "color", Color{}, ctx);
}

namespace {
// A UI element's second placement, for screens wider than tall: keys it
// leaves out keep the portrait rectangle's values.
UIRectSpec landscapeRect(const Json& l, const UIRectSpec& portrait, LoadContext& ctx) {
    checkKeys(l, {"anchorMin", "anchorMax", "anchor", "offset", "size", "pivot"}, ctx, "ui.landscape");
    UIRectSpec r = portrait;
    // "anchor" sets both corners at once and the separate keys then override it. With anchor [0,
    // 1] and anchorMax [1, 1] the corners become (0, 1) and (1, 1), a stretch along x.
    if (l.contains("anchor")) r.anchorMin = r.anchorMax = vec2(l, "anchor", Vec2(0.5f), ctx);
    r.anchorMin = vec2(l, "anchorMin", r.anchorMin, ctx);
    r.anchorMax = vec2(l, "anchorMax", r.anchorMax, ctx);
    r.offset = vec2(l, "offset", r.offset, ctx);
    r.size = vec2(l, "size", r.size, ctx);
    r.pivot = vec2(l, "pivot", r.pivot, ctx);
    return r;
}
}  // namespace

// A button's click bindings; their targets are checked once the whole scene
// is built.
std::vector<UIBinding> SceneLoader::bindings(const Json& list, Ctx& ctx) {
    // Class and operation names are checked at once, since the registry is independent of the
    // scene. The target may be an object not built yet, so its check is deferred.
    if (!list.is_array()) ctx.fail("\"onClick\" must be a list of bindings");
    std::vector<UIBinding> out;
    for (auto& b : list) {
        checkKeys(b, {"target", "component", "op", "arg"}, ctx, "binding");
        UIBinding bind{text(b, "target", "", ctx), text(b, "component", "", ctx), text(b, "op", "", ctx), std::nullopt};
        // The argument stays unset when the key is absent, which keeps "no argument" distinct from
        // an argument of 0.
        if (b.contains("arg")) bind.argument = num(b, "arg", 0, ctx);
        const ClassDesc* d = registry().find(bind.component);
        if (!d) ctx.fail("binding names unknown component class \"" + bind.component + "\"");
        if (!d->operations.count(bind.operation))
            ctx.fail("binding names unknown operation \"" + bind.operation + "\" of " + bind.component);
        // Composed now because ctx.file and ctx.object will have moved on by the time the deferred
        // check runs.
        std::string where = ctx.file + ": object \"" + ctx.object + "\": binding ";
        Ctx* c = &ctx;
        // Binding and location are captured by value, since both locals are gone when the step
        // runs; only the Ctx is held by pointer, and it outlives its steps.
        c->defer([c, bind, where] {
            GameObject* t = c->resolve(bind.target);
            if (!t) throw SceneError(where + "target \"" + bind.target + "\" does not exist");
            if (!t->getComponent(bind.component)) throw SceneError(where + "target \"" + bind.target + "\" has no " + bind.component);
        });
        out.push_back(std::move(bind));
    }
    return out;
}

void SceneLoader::readUI(GameObject& obj, const Json& u, Ctx& ctx) {
    checkKeys(u, {"kind",    "anchorMin", "anchorMax",    "anchor",    "offset", "size",    "pivot",      "color",
                  "picture", "text",      "fontSize",     "textColor", "align",  "fill",    "fillMethod", "value",
                  "min",     "max",       "interactable", "raycast",   "alpha",  "onClick", "landscape",  "modal"},
              ctx, "ui");
    auto& ui = obj.addUI();
    static const std::map<std::string, UIKind> kKinds = {
        {"panel", UIKind::Panel}, {"image", UIKind::Image}, {"text", UIKind::Text}, {"button", UIKind::Button}, {"slider", UIKind::Slider}};
    // Must be read first: the defaults of "color" and "raycast" below depend on the kind.
    ui.kind = choose(u, "kind", UIKind::Panel, kKinds, ctx);
    // "anchor" serves as the default for both corners, so anchorMin or anchorMax, where given,
    // wins over it; with neither, the element is anchored to a single point.
    Vec2 anchor = vec2(u, "anchor", Vec2(0.5f), ctx);
    ui.rect.anchorMin = vec2(u, "anchorMin", anchor, ctx);
    ui.rect.anchorMax = vec2(u, "anchorMax", anchor, ctx);
    ui.rect.offset = vec2(u, "offset", Vec2(0), ctx);
    ui.rect.size = vec2(u, "size", Vec2(100), ctx);
    ui.rect.pivot = vec2(u, "pivot", Vec2(0.5f), ctx);
    // Comes after the whole portrait rectangle has been read, because the landscape one starts as
    // a copy of it.
    if (u.contains("landscape")) ui.landscapeRect = landscapeRect(u["landscape"], ui.rect, ctx);
    // A text's own color defaults to fully transparent, apart from the letters, which take
    // "textColor".
    ui.color = color(u, "color", ui.kind == UIKind::Text ? Color{0, 0, 0, 0} : Color{}, ctx);
    ui.picture = picture(u, "picture", ctx);
    ui.text = text(u, "text", "", ctx);
    ui.fontSize = num(u, "fontSize", 40, ctx);
    if (ui.fontSize < 1 || ui.fontSize > 1000) ctx.fail("ui \"fontSize\" must be 1 to 1000");
    ui.textColor = color(u, "textColor", Color{}, ctx);
    ui.align = choose(u, "align", TextAlign::MiddleCenter, kAligns, ctx);
    ui.fill = num(u, "fill", 1.0f, ctx);
    static const std::map<std::string, FillMethod> kFills = {
        {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial", FillMethod::Radial}};
    ui.fillMethod = choose(u, "fillMethod", FillMethod::Horizontal, kFills, ctx);
    ui.minValue = num(u, "min", 0.0f, ctx);
    ui.maxValue = num(u, "max", 1.0f, ctx);
    ui.value = num(u, "value", 0.0f, ctx);
    ui.interactable = flag(u, "interactable", true, ctx);
    // Buttons, sliders and images take the pointer by default; panels and texts let it through
    // unless "raycast" says otherwise.
    ui.raycastTarget = flag(u, "raycast", ui.kind == UIKind::Button || ui.kind == UIKind::Slider || ui.kind == UIKind::Image, ctx);
    ui.alpha = num(u, "alpha", 1.0f, ctx);
    ui.modal = flag(u, "modal", false, ctx);
    if (u.contains("onClick")) ui.onClick = bindings(u["onClick"], ctx);
}

// Each part an object may have, with its reader, in the order they are read.
const std::vector<std::pair<const char*, SceneLoader::PartReader>>& SceneLoader::partReaders() {
    static const std::vector<std::pair<const char*, PartReader>> all{
        {"mesh", &SceneLoader::readMesh},         {"camera", &SceneLoader::readCamera},       {"light", &SceneLoader::readLight},
        {"collider", &SceneLoader::readCollider}, {"rigidbody", &SceneLoader::readRigidbody}, {"animator", &SceneLoader::readAnimator},
        {"audio", &SceneLoader::readAudio},       {"trail", &SceneLoader::readTrail},         {"ui", &SceneLoader::readUI},
    };
    return all;
}

// Goes through the table and looks each part up in the JSON, so parts are read in the table's
// order however the file lists them. A new part needs an entry there and its key in kObjectKeys.
void SceneLoader::applyParts(GameObject& obj, const Json& j, Ctx& ctx) {
    for (auto& [key, read] : partReaders())
        if (auto it = j.find(key); it != j.end()) (this->*read)(obj, *it, ctx);
}

// Creates one object with everything below it and hands ownership to the caller, which puts it in
// the parent's children or the scene's roots. The ctx fields changed on the way are restored only
// on success; a failure throws and gives up the whole load.
std::unique_ptr<GameObject> SceneLoader::buildObject(const Json& jIn, Ctx& ctx, GameObject* parent) {
    if (!jIn.is_object()) ctx.fail("an object must be a JSON object");
    // Deeper trees are no scene anyone makes, and would exhaust the stack.
    constexpr int kMaxDepth = 64;
    // Counts this call for as long as it runs; the destructor takes the count back on a normal
    // return and on an exception alike.
    struct Level {
        int& d;
        explicit Level(int& depth) : d(++depth) {}
        ~Level() { --d; }
    } level(ctx.depth);
    // Level 64 is still built and level 65 fails. An entry that copies a template uses two levels,
    // one for itself and one for the template's root.
    if (ctx.depth > kMaxDepth) ctx.fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    std::string savedObject = ctx.object;
    std::string name = jIn.contains("name") && jIn["name"].is_string() ? jIn["name"].get<std::string>() : "";
    // The path used in error messages; an object whose name is missing or not a text shows as "?"
    // until its name is known.
    ctx.object = (parent ? parent->path() + "/" : std::string()) + (name.empty() ? "?" : name);
    ctx.field.clear();
    checkKeys(jIn, kObjectKeys, ctx, "object");

    std::unique_ptr<GameObject> obj;
    if (jIn.contains("template")) {
        std::string t = text(jIn, "template", "", ctx);
        // If A holds a copy of B and B a copy of A, the stack is A, B when A comes up again, and
        // the load fails instead of recursing. Two copies of A side by side are fine, since each
        // name is popped after its copy is built.
        for (auto& s : ctx.templateStack)
            if (s == t) ctx.fail("template \"" + t + "\" contains itself");
        const Json* tj;
        try {
            tj = &templateJson(t);
        } catch (const SceneError& e) {
            ctx.fail(e.what());
        }
        std::string savedFile = ctx.file;
        ctx.templateStack.push_back(t);
        // While the template's own JSON is built, errors should name its file; the changes made by
        // the entry itself are applied after this is put back.
        ctx.file = dir_ + "/resources/" + t + ".json";
        auto savedSlot = ctx.rootSlot;
        // Each copy gets a slot of its own, which its deferred steps share. It stays null until
        // the root object is created further down the recursion.
        ctx.rootSlot = std::make_shared<GameObject*>(nullptr);
        ctx.fillSlot = true;
        obj = buildObject(*tj, ctx, parent);
        ctx.rootSlot = savedSlot;
        ctx.file = savedFile;
        ctx.templateStack.pop_back();
        // Until now an unnamed entry was shown as "?"; the copy has brought the template's name,
        // which the entry keeps.
        ctx.object = (parent ? parent->path() + "/" : std::string()) + (name.empty() ? obj->name() : name);
        if (!name.empty()) obj->setName(name);
    } else {
        if (name.empty()) ctx.fail("an object needs a \"name\"");
        // Counted only where an object is really created, so an entry that copies a template is
        // not counted twice. The message names the outer file, because the limit is on the whole
        // load and not on the template that happened to pass it.
        if (++ctx.objects > kMaxObjects)
            throw SceneError(ctx.outerFile + ": more than " + std::to_string(kMaxObjects) +
                             " objects (with the copies of its templates), far more than any scene of the game");
        obj = std::make_unique<GameObject>(name);
        if (ctx.fillSlot) {
            *ctx.rootSlot = obj.get();
            ctx.fillSlot = false;
        }
    }
    // Set before fill, because the paths of the children and of error messages are made by walking
    // up through the parents.
    obj->setParentRaw(parent);
    // For a copy this is the second fill on the same object: the first applied the template's
    // JSON, this one applies the entry's changes, with the template passed as the base to merge
    // with.
    fill(*obj, jIn, jIn.contains("template") ? &templateJson(jIn["template"].get<std::string>()) : nullptr, ctx);
    ctx.object = savedObject;
    return obj;
}

// Collects one part's keys through a chain of templates, deepest first, so nearer ones win. If the
// lowest has mesh {"shape": "sphere", "smooth": false} and the one above {"smooth": true}, the
// result is a smooth sphere. The result is an empty object when none of them has the part as an
// object.
Json SceneLoader::basePart(const Json& base, const std::string& key) const {
    Json out = Json::object();
    if (base.contains("template") && base["template"].is_string()) out = basePart(templateJson(base["template"].get<std::string>()), key);
    if (base.contains(key) && base[key].is_object())
        for (auto& [k, v] : base[key].items()) out[k] = v;
    return out;
}

namespace {
// What an entry that changes a child makes of what it changes: its parts'
// keys over the lower ones, its children over theirs by name.
Json layered(const Json& lower, const Json& upper) {
    // Lays upper over a copy of lower. Parts that are objects on both sides merge one level deep,
    // children merge by name and recursively, and anything else, such as a position or a list of
    // components, is replaced whole.
    Json out = lower;
    for (auto& [k, v] : upper.items()) {
        if (k == "children" && v.is_array() && out.contains(k) && out[k].is_array()) {
            for (auto& c : v) {
                // Only plain entries with equal names are the same child. One that copies a
                // template is an object of its own and is appended, even when the name matches.
                auto same = std::find_if(out[k].begin(), out[k].end(), [&](const Json& o) {
                    return c.is_object() && o.is_object() && !c.contains("template") && !o.contains("template") && c.contains("name") &&
                           o.contains("name") && o["name"] == c["name"];
                });
                if (same != out[k].end())
                    *same = layered(*same, c);
                else
                    out[k].push_back(c);
            }
        } else if (v.is_object() && out.contains(k) && out[k].is_object()) {
            out[k].update(v);
        } else {
            out[k] = v;
        }
    }
    return out;
}
}  // namespace

// An unnamed copy of a template inside a template takes that template's name.
bool SceneLoader::nestedCopyNamed(const Json& child, const std::string& name) const {
    // Looks at the name written at the top of the child's template and no deeper.
    if (!child.contains("template") || !child["template"].is_string()) return false;
    const Json& t = templateJson(child["template"].get<std::string>());
    return t.is_object() && t.contains("name") && t["name"] == name;
}

// Finds the JSON that describes the named child of a template, so that a change to that child can
// be merged with it. The first match in a list counts, as it does among the built children. The
// result is null when no template in the chain describes the child.
Json SceneLoader::baseChild(const Json& base, const std::string& name) const {
    const Json* found = nullptr;
    if (base.contains("children") && base["children"].is_array())
        for (auto& c : base["children"]) {
            if (!c.is_object()) continue;
            // An explicit name decides where there is one; only an unnamed entry is compared by
            // the name it gets from its template.
            if (c.contains("name") ? c["name"] == name : nestedCopyNamed(c, name)) {
                found = &c;
                break;
            }
        }
    // A copy of a template carries its own base; an entry that only changes
    // a child of the template below lies over that child.
    if (found && found->contains("template")) return *found;
    Json lower;
    if (base.contains("template") && base["template"].is_string()) lower = baseChild(templateJson(base["template"].get<std::string>()), name);
    // When this level does not mention the child, the answer is that of the template below,
    // possibly null.
    if (!found) return lower;
    return lower.is_object() ? layered(lower, *found) : *found;
}

// Applies an entry's JSON to an object that already exists: a new one, a fresh template copy, or a
// child of such a copy. The base is the JSON the object was built from, or null if there is
// nothing to merge with. Tag, active state and transform are touched only when named, so a copy
// keeps the template's.
void SceneLoader::fill(GameObject& obj, const Json& jIn, const Json* base, Ctx& ctx) {
    // On a copy, a part names only the keys it changes; the rest stay the template's.
    Json merged;
    const Json* parts = &jIn;
    if (base) {
        merged = Json::object();
        for (auto& [k, v] : jIn.items())  // the children are not parts, and may nest deep
            if (k != "children") merged[k] = v;
        // "audio" is not among these because it is a list, with no keys to merge; it is read just
        // as the entry gives it. An animator given as a plain text is also left as it stands.
        for (const char* key : {"mesh", "camera", "light", "collider", "rigidbody", "animator", "trail", "ui"}) {
            if (!jIn.contains(key) || !jIn[key].is_object()) continue;
            // The part readers write defaults for missing keys, so the template's values must be
            // supplied again. With a template mesh {"shape": "sphere"} and {"color": ...} in the
            // copy, the color alone would turn the shape back into a box; merged, it stays a
            // sphere.
            Json b = basePart(*base, key);
            if (!b.is_object() || b.empty()) continue;
            // The template's bindings are already in place, checked against the copy.
            if (std::string(key) == "ui" && !jIn[key].contains("onClick")) b.erase("onClick");
            b.update(jIn[key]);
            merged[key] = std::move(b);
        }
        parts = &merged;
    }
    if (jIn.contains("tag")) obj.setTag(text(jIn, "tag", "Untagged", ctx));
    if (jIn.contains("active")) obj.setActive(flag(jIn, "active", true, ctx));
    auto& tr = obj.transform();
    if (jIn.contains("position")) tr.setLocalPosition(vec3(jIn, "position", Vec3(0), ctx));
    if (jIn.contains("rotation")) tr.setLocalRotation(quatFromEuler(vec3(jIn, "rotation", Vec3(0), ctx)));
    if (jIn.contains("scale")) tr.setLocalScale(vec3(jIn, "scale", Vec3(1), ctx));
    applyParts(obj, *parts, ctx);

    if (jIn.contains("children")) {
        if (!jIn["children"].is_array()) ctx.fail("\"children\" must be a list");
        for (auto& c : jIn["children"]) {
            // A copy's child named like one of the template's changes that child.
            GameObject* same = nullptr;
            Json childBase;
            // An entry with a "template" of its own is always a new child, even if it shares a
            // name with one the copy already has.
            if (base && c.is_object() && !c.contains("template") && c.contains("name") && c["name"].is_string()) {
                std::string n = c["name"].get<std::string>();
                for (auto& k : obj.ownedChildren())
                    if (k->name() == n) {
                        same = k.get();
                        break;
                    }
                // Looked up only for a match, as it may walk through several templates.
                if (same) childBase = baseChild(*base, n);
            }
            if (!same) {
                // Ownership passes to the parent here, after the child has been built completely;
                // during the build the child knows its parent, but the parent does not list it
                // yet.
                obj.ownedChildren().push_back(buildObject(c, ctx, &obj));
                continue;
            }
            std::string saved = ctx.object;
            ctx.object = same->path();
            ctx.field.clear();
            checkKeys(c, kObjectKeys, ctx, "object");
            // The existing child is filled in place, so its other parts, children and components
            // remain. Without a description to merge with, the entry's parts are read alone.
            fill(*same, c, childBase.is_object() ? &childBase : nullptr, ctx);
            ctx.object = saved;
        }
        // The child entries above changed the name used in errors; the components below belong to
        // this object again.
        ctx.object = obj.path();
    }
    // Components are read after the parts and children. Each entry makes a new component, so
    // components listed on a copy come in addition to those of its template.
    if (jIn.contains("components")) {
        const Json& list = jIn["components"];
        if (!list.is_array()) ctx.fail("\"components\" must be a list");
        for (auto& cj : list) {
            ctx.field.clear();
            checkKeys(cj, {"class", "fields", "enabled"}, ctx, "component");
            std::string cls = text(cj, "class", "", ctx);
            const ClassDesc* d = registry().find(cls);
            if (!d) ctx.fail("unknown component class \"" + cls + "\"");
            auto comp = d->make();
            comp->attach(&obj, cls);
            comp->setEnabled(flag(cj, "enabled", true, ctx));
            // Kept because ownership moves to the object on the next line, while the fields are
            // still to be read into the component.
            Component* raw = comp.get();
            obj.addComponent(std::move(comp));
            if (cj.contains("fields")) {
                const Json& fields = cj["fields"];
                if (!fields.is_object()) ctx.fail("\"fields\" of " + cls + " must be a JSON object");
                for (auto& [fname, fval] : fields.items()) {
                    ctx.field = fname;
                    const FieldDesc* fd = nullptr;
                    for (auto& f : d->fields)
                        if (f.name == fname) fd = &f;
                    if (!fd) ctx.fail(cls + " has no field \"" + fname + "\"");
                    // A field may be registered and still be closed to scene files; naming it is
                    // an error, not a value quietly dropped.
                    if (!fd->sceneSet) ctx.fail("field \"" + fname + "\" of " + cls + " is not set by scenes");
                    // The reader gets ctx, so that a field which refers to another object can use
                    // defer and resolve.
                    fd->read(*raw, fval, ctx);
                }
                ctx.field.clear();
            }
        }
    }
}

// The name must be in the given list before it becomes part of a path, so an unlisted file in the
// folder is not loaded. An exception at any later point frees the half-built scene through its
// unique_ptr.
std::unique_ptr<Scene> SceneLoader::loadScene(const std::string& name, const std::vector<std::string>& knownScenes) {
    bool known = false;
    for (auto& s : knownScenes) known = known || s == name;
    if (!known) throw SceneError("no scene named \"" + name + "\" in the scene list");
    std::string path = dir_ + "/scenes/" + name + ".json";
    Json j = readJson(path);
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scene->file = path;
    Ctx ctx;
    ctx.file = ctx.outerFile = path;
    // Points into the scene on the heap, so references see roots added later too.
    ctx.sceneRoots = &scene->roots;
    checkKeys(j, {"name", "fog", "ambient", "objects", "comment"}, ctx, "scene");
    // The name inside is optional, but if present it must equal the file's, which catches a scene
    // copied to a new file without being renamed.
    if (j.contains("name") && j["name"] != name) ctx.fail("the file's \"name\" is not \"" + name + "\"");
    if (j.contains("fog")) {
        const Json& f = j["fog"];
        checkKeys(f, {"enabled", "color", "density"}, ctx, "fog");
        // Writing a "fog" object turns fog on unless it says "enabled": false; without the object
        // the scene keeps its own defaults.
        scene->fog = flag(f, "enabled", true, ctx);
        scene->fogColor = color(f, "color", scene->fogColor, ctx);
        scene->fogDensity = num(f, "density", scene->fogDensity, ctx);
    }
    scene->ambient = color(j, "ambient", scene->ambient, ctx);
    if (!j.contains("objects") || !j["objects"].is_array()) ctx.fail("a scene needs an \"objects\" list");
    for (auto& o : j["objects"]) scene->roots.push_back(buildObject(o, ctx, nullptr));
    // Only now does each root exist, so binding targets and other deferred references can point
    // forwards or across the tree.
    for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
    return scene;
}

// Builds a free-standing copy whose root has no parent; the caller owns it and places it.
// References are looked up inside the copy first and then in the game, if one is given; with a
// null game only the copy is searched.
std::unique_ptr<GameObject> SceneLoader::buildTemplate(const std::string& name, Game* game) {
    const Json& tj = templateJson(name);
    Ctx ctx;
    ctx.file = ctx.outerFile = dir_ + "/resources/" + name + ".json";
    ctx.game = game;
    // Buildobject is handed the template's JSON directly, without the entry that would push the
    // name, so it is pushed here; otherwise a template containing itself would be expanded once
    // more before being refused.
    ctx.templateStack.push_back(name);
    ctx.rootSlot = std::make_shared<GameObject*>(nullptr);
    ctx.fillSlot = true;
    auto root = buildObject(tj, ctx, nullptr);
    for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
    return root;
}

}  // namespace hv
