/*
 * Turns a controller's JSON into a checked AnimController and samples its curves. Parameters and
 * clips are read first, then states, then the default state and transitions, because the later
 * parts are checked against names the earlier ones collected. The first problem throws SceneError,
 * so a caller gets a complete controller or none. Parsed controllers are kept by name in a slot of
 * the running game; when no game with the same assets directory runs, each request parses the file
 * again.
 */
#include "engine/animation/AnimationController.h"

#include <algorithm>
#include <string_view>
#include <typeindex>

#include "engine/Game.h"
#include "engine/SceneLoader.h"
#include "platform/Registry.h"

namespace hv {

namespace {

// Besides reading, this holds the position used in error messages: `file` is set once, and
// parseAnimController moves `where` along from clip to state to transition. It has to be kept
// current, or an error is reported against the wrong entry.
struct Parser {
    std::string file;
    std::string where;

    [[noreturn]] void fail(const std::string& msg) const { throw SceneError(file + ": " + (where.empty() ? "" : where + ": ") + msg); }

    // A scanned list, not a set built for each of a file's hundreds of curves.
    void keys(const Json& j, std::initializer_list<std::string_view> allowed, const std::string& what) const {
        // Later lookups by key need an object, so the type is settled before any key is read.
        if (!j.is_object()) fail(what + " must be a JSON object");
        for (auto& [k, v] : j.items())
            if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) fail("unknown key \"" + k + "\" in " + what);
    }
    float number(const Json& j, const char* key, float def) const {
        // An absent key gives the default, but a present key of the wrong type is an error:
        // "speed": "2" fails instead of quietly becoming 1. contains() has to come first, because
        // operator[] on a const Json requires the key to exist.
        if (!j.contains(key)) return def;
        if (!j[key].is_number()) fail(std::string("\"") + key + "\" must be a number");
        return j[key].get<float>();
    }
    bool flag(const Json& j, const char* key, bool def) const {
        if (!j.contains(key)) return def;
        if (!j[key].is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
        return j[key].get<bool>();
    }
    std::string text(const Json& j, const char* key, const std::string& def = "") const {
        if (!j.contains(key)) return def;
        if (!j[key].is_string()) fail(std::string("\"") + key + "\" must be a text");
        return j[key].get<std::string>();
    }

    // The map is built on first use and then shared by all parsers. A new AnimProperty can be
    // named in a file only once it is listed here, and curve() must also be told if its values are
    // not single numbers.
    static const std::map<std::string, AnimProperty>& properties() {
        static const std::map<std::string, AnimProperty> m = {
            {"position", AnimProperty::Position},     {"position.x", AnimProperty::PositionX},
            {"position.y", AnimProperty::PositionY},  {"position.z", AnimProperty::PositionZ},
            {"rotation", AnimProperty::Rotation},     {"rotation.x", AnimProperty::RotationX},
            {"rotation.y", AnimProperty::RotationY},  {"rotation.z", AnimProperty::RotationZ},
            {"scale", AnimProperty::Scale},           {"scale.x", AnimProperty::ScaleX},
            {"scale.y", AnimProperty::ScaleY},        {"scale.z", AnimProperty::ScaleZ},
            {"active", AnimProperty::Active},         {"ui.alpha", AnimProperty::UiAlpha},
            {"ui.fill", AnimProperty::UiFill},        {"ui.value", AnimProperty::UiValue},
            {"camera.fov", AnimProperty::CameraFov},  {"light.intensity", AnimProperty::LightIntensity},
            {"ui.offset", AnimProperty::UiOffset},    {"ui.offset.x", AnimProperty::UiOffsetX},
            {"ui.offset.y", AnimProperty::UiOffsetY}, {"ui.size", AnimProperty::UiSize},
            {"ui.size.x", AnimProperty::UiSizeX},     {"ui.size.y", AnimProperty::UiSizeY}};
        return m;
    }

    // Fills `times` and `values` in step, so they end up equally long, non-empty and in time
    // order. AnimCurve::sample relies on all three and checks none of them.
    AnimCurve curve(const Json& j) const {
        keys(j, {"path", "property", "keys", "interpolation", "comment"}, "curve");
        AnimCurve c;
        c.path = text(j, "path");
        std::string prop = text(j, "property");
        auto it = properties().find(prop);
        if (it == properties().end()) {
            std::string all;
            for (auto& [n, v] : properties()) all += (all.empty() ? "" : ", ") + n;
            fail("curve \"property\" must be one of " + all + ", not \"" + prop + "\"");
        }
        c.property = it->second;
        // These three flags choose the JSON form of a value: three numbers, one boolean or two
        // numbers. With none set, the value is a single number.
        bool vector = c.property == AnimProperty::Position || c.property == AnimProperty::Rotation || c.property == AnimProperty::Scale;
        bool boolean = c.property == AnimProperty::Active;
        bool pair = c.property == AnimProperty::UiOffset || c.property == AnimProperty::UiSize;
        std::string interp = text(j, "interpolation", boolean ? "step" : "linear");
        if (interp != "step" && interp != "linear" && interp != "smooth") fail("curve \"interpolation\" must be step, linear or smooth");
        // A boolean curve is stepped even when the file asks for "linear", since blending 0 and 1
        // would give values that are neither on nor off. Step also rules out smooth, so the two
        // are not set together.
        c.step = boolean || interp == "step";
        c.smooth = !c.step && interp == "smooth";
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            fail("a curve of " + prop + " needs a non-empty \"keys\" list");
        float last = -1e30f;
        for (auto& k : j["keys"]) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) fail("each key of " + prop + " is [time, value]");
            float t = k[0].get<float>();
            // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, sampling at
            // exactly 1 gives the second of the two middle keys.
            if (t < 0 || t < last) fail("key times of " + prop + " must not be negative and must not go back");
            last = t;
            const Json& v = k[1];
            // Components the property does not use stay 0, so every kind of curve can be stored
            // and interpolated as a Vec3.
            Vec3 value(0);
            if (vector) {
                if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                    fail("values of " + prop + " are [x, y, z]");
                value = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
            } else if (pair) {
                if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) fail("values of " + prop + " are [x, y]");
                value = Vec3(v[0].get<float>(), v[1].get<float>(), 0);
            } else if (boolean) {
                if (!v.is_boolean()) fail("values of " + prop + " are true or false");
                value.x = v.get<bool>() ? 1.0f : 0.0f;
            } else {
                if (!v.is_number()) fail("values of " + prop + " are numbers");
                value.x = v.get<float>();
            }
            c.times.push_back(t);
            c.values.push_back(value);
        }
        return c;
    }

    AnimEvent event(const Json& j) const {
        keys(j, {"time", "path", "component", "op", "arg", "comment"}, "event");
        AnimEvent e;
        e.time = number(j, "time", 0);
        if (e.time < 0) fail("an event's \"time\" must not be negative");
        e.path = text(j, "path");
        e.component = text(j, "component");
        e.operation = text(j, "op");
        // Class and operation are looked up while parsing, so a misspelled name fails at load and
        // not when the clip reaches the event. The component classes must therefore be registered
        // before a controller is parsed.
        const ClassDesc* d = registry().find(e.component);
        if (!d) fail("event names unknown component class \"" + e.component + "\"");
        if (!d->operations.count(e.operation)) fail("event names unknown operation \"" + e.operation + "\" of " + e.component);
        // Without "arg" the optional stays empty, which keeps "no argument" distinct from an
        // argument of 0.
        if (j.contains("arg")) {
            if (!j["arg"].is_number_integer()) fail("an event's \"arg\" must be a whole number");
            e.argument = j["arg"].get<int>();
        }
        return e;
    }

    std::shared_ptr<AnimClip> clip(const Json& j) const {
        keys(j, {"length", "curves", "events", "comment"}, "clip");
        auto c = std::make_shared<AnimClip>();
        if (j.contains("curves")) {
            if (!j["curves"].is_array()) fail("\"curves\" must be a list");
            for (auto& cj : j["curves"]) c->curves.push_back(curve(cj));
        }
        float end = 0;
        // back() needs at least one key, which curve() has ensured by refusing an empty list.
        for (auto& cv : c->curves) end = std::max(end, cv.times.back());
        if (j.contains("events")) {
            if (!j["events"].is_array()) fail("\"events\" must be a list");
            for (auto& ej : j["events"]) c->events.push_back(event(ej));
            // The file may list events in any order. A stable sort keeps events of equal time in
            // file order, so an author can rely on their sequence.
            std::stable_sort(c->events.begin(), c->events.end(), [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
            for (auto& e : c->events) end = std::max(end, e.time);
        }
        // The default length reaches the last key or event, whichever is later: a last key at 1.5
        // and an event at 2 give 2. A length in the file replaces this even when it is shorter.
        c->length = number(j, "length", end);
        if (c->length < 0) fail("a clip's \"length\" must not be negative");
        return c;
    }

    AnimCondition condition(const Json& j) const {
        keys(j, {"bool", "is", "float", "greater", "less"}, "condition");
        AnimCondition c;
        if (j.contains("bool")) {
            c.kind = AnimCondition::Bool;
            c.parameter = text(j, "bool");
            // Leaving out "is" tests for true, so {"bool": "open"} holds while open is true.
            c.is = flag(j, "is", true);
            if (j.contains("float") || j.contains("greater") || j.contains("less")) fail("a condition tests one bool or one float");
        } else if (j.contains("float")) {
            c.parameter = text(j, "float");
            if (j.contains("is")) fail("\"is\" belongs to bool conditions");
            // Comparing the two contains() results rejects both bad cases at once: neither limit
            // given, and both given. A range needs two conditions in the transition's list.
            if (j.contains("greater") == j.contains("less")) fail("a float condition has exactly one of \"greater\" and \"less\"");
            c.kind = j.contains("greater") ? AnimCondition::Greater : AnimCondition::Less;
            c.value = number(j, j.contains("greater") ? "greater" : "less", 0);
        } else {
            fail("a condition needs \"bool\" or \"float\"");
        }
        return c;
    }
};

}  // namespace

Vec3 AnimCurve::sample(float t) const {
    // Outside the keys the curve holds its first or last value. These returns also ensure that the
    // index found below has a key on either side; a curve with one key ends here for every time.
    if (t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());  // times[i-1] <= t < times[i]
    if (step) return values[i - 1];
    float span = times[i] - times[i - 1];
    float u = span > 0 ? (t - times[i - 1]) / span : 1;
    // The smoothstep polynomial has zero slope at 0 and 1, so motion starts and stops gently at
    // each key. For example, u = 0.25 becomes 0.0625 * 2.5 = 0.15625.
    if (smooth) u = u * u * (3 - 2 * u);
    // Between keys (1, 10) and (3, 20), time 1.5 gives u = 0.25 and so 12.5 when linear, or
    // 11.5625 when smooth.
    return values[i - 1] + (values[i] - values[i - 1]) * u;
}

std::shared_ptr<const AnimController> parseAnimController(const std::string& assetsDir, const std::string& name) {
    Parser p;
    p.file = assetsDir + "/animations/" + name + ".json";
    // The name becomes part of a path, so separators and ".." are refused before the file is
    // opened; a controller must lie directly in the animations folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
        throw SceneError("\"" + name + "\" is not an animation controller name");
    Json j = SceneLoader::readJson(p.file);
    p.keys(j, {"default", "unscaledTime", "parameters", "clips", "states", "transitions", "comment"}, "controller");
    auto c = std::make_shared<AnimController>();
    c->name = name;
    c->unscaledTime = p.flag(j, "unscaledTime", false);

    if (j.contains("parameters")) {
        if (!j["parameters"].is_object()) p.fail("\"parameters\" must be a JSON object");
        for (auto& [k, v] : j["parameters"].items()) {
            // The starting value also fixes the parameter's type: true makes a bool, 1 makes a
            // float. Conditions and "speedParameter" below are looked up only in the map of the
            // matching type.
            if (v.is_boolean())
                c->bools[k] = v.get<bool>();
            else if (v.is_number())
                c->floats[k] = v.get<float>();
            else
                p.fail("parameter \"" + k + "\" must start as true, false or a number");
        }
    }
    // Named clips are needed only while parsing. States that name the same clip share one AnimClip
    // through their pointers, and a clip no state names is dropped on return, though it has still
    // been checked.
    std::map<std::string, std::shared_ptr<AnimClip>> clips;
    if (j.contains("clips")) {
        if (!j["clips"].is_object()) p.fail("\"clips\" must be a JSON object");
        for (auto& [k, v] : j["clips"].items()) {
            p.where = "clip \"" + k + "\"";
            clips[k] = p.clip(v);
        }
    }
    if (!j.contains("states") || !j["states"].is_object() || j["states"].empty()) {
        // `where` may still name the last clip read, which has nothing to do with this error.
        p.where.clear();
        p.fail("a controller needs a \"states\" object with at least one state");
    }
    for (auto& [k, v] : j["states"].items()) {
        p.where = "state \"" + k + "\"";
        p.keys(v, {"clip", "speed", "speedParameter", "loop", "next", "blend", "comment"}, "state");
        AnimState s;
        s.name = k;
        if (v.contains("clip")) {
            const Json& cj = v["clip"];
            if (cj.is_string()) {
                auto it = clips.find(cj.get<std::string>());
                if (it == clips.end()) p.fail("no clip named \"" + cj.get<std::string>() + "\"");
                s.clip = it->second;
            } else {
                // A clip written inside the state belongs to that state alone and cannot be named
                // by another.
                s.clip = p.clip(cj);
            }
        }
        s.speed = p.number(v, "speed", 1);
        s.speedParameter = p.text(v, "speedParameter");
        if (!s.speedParameter.empty() && !c->floats.count(s.speedParameter))
            p.fail("\"speedParameter\" names no float parameter \"" + s.speedParameter + "\"");
        s.loop = p.flag(v, "loop", false);
        s.blend = p.number(v, "blend", 0);
        if (s.blend < 0) p.fail("\"blend\" must not be negative");
        s.next = p.text(v, "next");
        // "next" is entered when a clip ends, which a looping one does not do.
        if (s.loop && !s.next.empty()) p.fail("a looping state has no \"next\"");
        c->states[k] = std::move(s);
    }
    p.where.clear();
    // This waits until all states are stored, because "next" may name a state that comes later in
    // the file.
    for (auto& [k, s] : c->states)
        if (!s.next.empty() && !c->states.count(s.next)) p.fail("state \"" + k + "\": \"next\" names no state \"" + s.next + "\"");
    c->defaultState = p.text(j, "default");
    // A controller may leave out "default"; defaultState is then empty.
    if (!c->defaultState.empty() && !c->states.count(c->defaultState)) p.fail("\"default\" names no state \"" + c->defaultState + "\"");
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) p.fail("\"transitions\" must be a list");
        int n = 0;
        for (auto& tj : j["transitions"]) {
            // Transitions have no names, so messages give their position in the list, counted from
            // 0.
            p.where = "transition " + std::to_string(n++);
            p.keys(tj, {"from", "to", "when", "comment"}, "transition");
            AnimTransition t;
            // A transition without "from" applies in any state, as if "*" had been written.
            t.from = p.text(tj, "from", "*");
            t.to = p.text(tj, "to");
            if (t.from != "*" && !c->states.count(t.from)) p.fail("\"from\" names no state \"" + t.from + "\"");
            if (!c->states.count(t.to)) p.fail("\"to\" names no state \"" + t.to + "\"");
            if (!tj.contains("when")) p.fail("a transition needs \"when\"");
            const Json& w = tj["when"];
            // "when" may be one condition or a list; both are stored as a list, so the check below
            // treats them alike.
            if (w.is_array()) {
                for (auto& cj : w) t.when.push_back(p.condition(cj));
            } else {
                t.when.push_back(p.condition(w));
            }
            for (auto& cond : t.when) {
                bool known = cond.kind == AnimCondition::Bool ? c->bools.count(cond.parameter) > 0 : c->floats.count(cond.parameter) > 0;
                if (!known)
                    p.fail("condition names no " + std::string(cond.kind == AnimCondition::Bool ? "bool" : "float") + " parameter \"" +
                           cond.parameter + "\"");
            }
            c->transitions.push_back(std::move(t));
        }
    }
    return c;
}

namespace {
// The type itself is the key of the game's slot, so the cast in animController must name the same
// type as the typeid and the factory.
struct ControllerCache {
    std::map<std::string, std::shared_ptr<const AnimController>> byName;
};
}  // namespace

std::shared_ptr<const AnimController> animController(Game& game, const std::string& name) {
    auto* cache = static_cast<ControllerCache*>(
        game.staticsSlot(std::type_index(typeid(ControllerCache)), [] { return std::make_shared<ControllerCache>(); }));
    auto it = cache->byName.find(name);
    if (it != cache->byName.end()) return it->second;
    // A parse that throws leaves the cache untouched, so the next request for that name reads the
    // file again. A successful one is reused, and later edits to the file go unnoticed by this
    // game.
    auto c = parseAnimController(game.options().assetsDir, name);
    cache->byName[name] = c;
    return c;
}

std::shared_ptr<const AnimController> requireAnimController(const std::string& assetsDir, const std::string& name) {
    // The cache is keyed by name alone, so it may answer only for the game's own assets directory;
    // the same name elsewhere can be a different file.
    if (auto* g = Game::currentOrNull(); g && g->options().assetsDir == assetsDir) return animController(*g, name);
    return parseAnimController(assetsDir, name);
}

}  // namespace hv
