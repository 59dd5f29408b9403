/*
 * Builds a snapshot of the running game as JSON. dumpState walks the objects once, filling the
 * object list and the UI list together, then adds class-wide fields, GUI items, the store, the
 * recorder's events and the state of the services. Taking a dump changes things: drained recorder
 * lists are emptied, so their entries appear in one dump only, and picture hashes are kept for the
 * next one. dumpLine turns the same object into text.
 */
#include "engine/Dump.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/Game.h"
#include "engine/GuiPass.h"
#include "engine/SqliteStore.h"
#include "engine/http/HttpClient.h"
#include "engine/services/AdsState.h"
#include "engine/services/DesktopRequests.h"
#include "engine/services/Services.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/UI.h"

namespace hv {

namespace {

// Four decimals hide float noise: 0.1f widens to about 0.1000000015 as a double, and is rounded
// back to 0.1.
Json vec(Vec3 v) {
    auto r = [](float f) { return std::round(f * 10000.0) / 10000.0; };
    return Json::array({r(v.x), r(v.y), r(v.z)});
}

const char* uiKind(UIKind k) {
    switch (k) {
        case UIKind::Panel: return "panel";
        case UIKind::Image: return "image";
        case UIKind::Text: return "text";
        case UIKind::Button: return "button";
        case UIKind::Slider: return "slider";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind lacks a case.
    return "panel";
}

const char* orientationName(Orientation o) {
    switch (o) {
        case Orientation::Portrait: return "portrait";
        case Orientation::PortraitUpsideDown: return "portrait-upside-down";
        case Orientation::LandscapeLeft: return "landscape-left";
        case Orientation::LandscapeRight: return "landscape-right";
    }
    return "portrait";
}

Json colour(Color c) {
    auto r = [](float f) { return std::round(f * 10000.0) / 10000.0; };
    return Json::array({r(c.r), r(c.g), r(c.b), r(c.a)});
}

// A picture by name, its version and a hash of its pixels (FNV-1a), so a
// check can see a picture redrawn under the same name. A hash is kept while
// its picture lives at the same version (pixels change with a new version,
// as the renderer expects), so dumping every frame stays cheap.
struct PictureHashes {
    struct Known {
        // Weak, so that the cache does not keep a picture and its pixels alive.
        std::weak_ptr<Picture> picture;
        uint64_t version = 0;
        std::string hash;
    };
    // Keyed by address, which a new picture may reuse once the old one is freed; the weak pointer
    // in the entry tells the two apart.
    std::map<const Picture*, Known> known;

    const std::string& hashOf(const PictureRef& p) {
        Known& k = known[p.get()];
        // A new entry has an expired pointer, and so has one left by a freed picture at this
        // address: neither equals p, so the hash is computed. A changed version does the same for
        // a picture redrawn in place.
        if (k.picture.lock() != p || k.version != p->version || k.hash.empty()) {
            uint64_t h = 1469598103934665603ull;
            for (uint8_t b : p->pixels()) h = (h ^ b) * 1099511628211ull;  // a drawn picture rasterises here
            // Sixteen hex digits, padded with zeros, and the closing null.
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
            k = {p, p->version, hex};
        }
        return k.hash;
    }
    Json describe(const PictureRef& p) {
        // No picture gives a JSON null, so the key is still there to be checked.
        if (!p) return Json();
        Json j = Json::object();
        j["name"] = p->name;
        j["version"] = p->version;
        j["size"] = Json::array({p->width, p->height});
        j["hash"] = hashOf(p);
        return j;
    }
    // Run at the start of each dump; without it the map would keep an entry for each picture ever
    // hashed.
    void forgetGone() {
        std::erase_if(known, [](const auto& e) { return e.second.picture.expired(); });
    }
};

PictureHashes& pictureHashes() {
    // Lives across dumps, which is what makes the cache useful. Nothing locks it, so dumps must
    // not run on two threads at once.
    static PictureHashes h;
    return h;
}

// The parts an object carries besides its components. Built key by key: a
// dump may run every frame, and initializer lists copy every value.
void dumpParts(GameObject& o, Json& jo, PictureHashes& pictures, const Camera* main) {
    // Indexing jo creates the key, so each part is looked up first and an object without it has no
    // such key.
    if (auto* r = o.renderer()) {
        Json& j = jo["renderer"];
        j["enabled"] = r->enabled;
        j["color"] = colour(r->material().color);
        j["picture"] = pictures.describe(r->material().picture);
    }
    if (auto* c = o.camera()) {
        Json& j = jo["camera"];
        j["enabled"] = c->enabled;
        j["orthographic"] = c->orthographic;
        j["fieldOfView"] = c->fieldOfView;
        j["orthographicSize"] = c->orthographicSize;
    }
    if (auto* l = o.light()) {
        Json& j = jo["light"];
        j["enabled"] = l->enabled;
        j["intensity"] = l->intensity;
    }
    if (auto* b = o.rigidbody()) {
        Json& j = jo["rigidbody"];
        j["mass"] = b->mass;
        j["velocity"] = vec(b->velocity());
        j["angularVelocity"] = vec(b->angularVelocity());
        j["useGravity"] = b->useGravity();
        j["isKinematic"] = b->isKinematic;
    }
    if (auto* t = o.trail()) jo["trail"]["enabled"] = t->enabled;
    // Where the object's position falls for the main camera. UI objects are left out, as their
    // place is the rect in the "ui" list; without a main camera no object has this key.
    if (main && !o.ui()) jo["screen"] = vec(main->worldToScreenPoint(o.transform().position()));
}

template <class T>
Json drain(std::vector<T>& v) {
    // Copies the entries out and empties the source, so the next dump starts from nothing.
    Json a = Json::array();
    for (auto& e : v) a.push_back(e);
    v.clear();
    return a;
}

}  // namespace

Json dumpState(Game& g) {
    Json out;
    out["scene"] = g.activeSceneName();
    out["frame"] = g.frameCount();
    out["time"] = g.time();
    out["timeScale"] = g.timeScale();
    Json objects = Json::array(), ui = Json::array();
    PictureHashes& pictures = pictureHashes();
    pictures.forgetGone();
    const Camera* mainCamera = Camera::main();
    g.forEachObject([&](GameObject& o) {
        Json jo = {{"path", o.path()},
                   {"name", o.name()},
                   {"tag", o.tag()},
                   {"active", o.activeSelf()},
                   {"position", vec(o.transform().position())},
                   {"rotation", vec(o.transform().eulerAngles())}};
        Json comps = Json::array();
        for (auto& c : o.components()) {
            // Components no longer alive can still be in the list; they are not reported.
            if (!c->alive()) continue;
            Json jc = {{"class", c->className()}, {"enabled", c->enabled()}};
            Json fields = Json::object();
            // A class that is not in the registry is still listed, with empty fields.
            if (const ClassDesc* d = registry().find(c->className()))
                for (auto& f : d->fields) fields[f.name] = f.write(*c);
            jc["fields"] = fields;
            comps.push_back(jc);
        }
        jo["components"] = comps;
        if (auto* a = o.animator()) {
            jo["animator"] = {{"state", a->currentStateName()}, {"enabled", a->enabled}};
            jo["animator"]["bools"] = a->bools();
            jo["animator"]["floats"] = a->floats();
        }
        dumpParts(o, jo, pictures, mainCamera);
        objects.push_back(jo);
        // An object with a UI element appears in both lists; the path ties the two entries
        // together. Keys depend on the kind: a Text has "text" even when it is empty, other kinds
        // only when they hold some.
        if (auto* e = o.ui()) {
            Json ju = {{"path", o.path()}, {"kind", uiKind(e->kind)}, {"visible", e->visible()}};
            if (e->kind == UIKind::Text || !e->text.empty()) ju["text"] = e->text;
            if (e->kind == UIKind::Image) ju["fill"] = e->fill;
            if (e->kind == UIKind::Slider) ju["value"] = e->value;
            if (e->kind == UIKind::Button || e->kind == UIKind::Slider) ju["interactable"] = e->interactable;
            if (e->picture) ju["picture"] = e->picture->name;
            if (e->modal) ju["modal"] = true;
            Rect r = e->screenRect();
            ju["rect"] = Json::array({r.x, r.y, r.width, r.height});
            ui.push_back(ju);
        }
    });
    out["objects"] = objects;
    Json classWide = Json::object();
    for (auto& name : registry().names()) {
        const ClassDesc* d = registry().find(name);
        // Only classes that have class-wide fields get an entry; the values are read through their
        // getters at this moment.
        if (!d || d->classWide.empty()) continue;
        Json f = Json::object();
        for (auto& [fname, get] : d->classWide) f[fname] = get();
        classWide[name] = f;
    }
    out["classWide"] = classWide;
    out["ui"] = ui;
    Json gui = Json::array();
    for (auto& item : g.gui().lastItems)
        gui.push_back({{"kind", item.kind},
                       {"rect", Json::array({item.rect.x, item.rect.y, item.rect.width, item.rect.height})},
                       {"text", item.text}});
    out["gui"] = gui;
    Json store = Json::object();
    for (auto& [k, v] : g.store().all()) {
        // Keeps the row's type visible: the integer 5 is written as 5, the string as "5". The two
        // must not be merged, or a check could not tell them apart.
        if (std::holds_alternative<int32_t>(v))
            store[k] = std::get<int32_t>(v);
        else
            store[k] = std::get<std::string>(v);
    }
    out["store"] = store;
    out["storeUnsaved"] = g.store().unsaved();
    out["storeProblem"] = g.store().saveProblem();
    auto& rec = g.recorder();
    out["sounds"] = drain(rec.sounds);
    out["http"] = drain(rec.http);
    out["analytics"] = drain(rec.analytics);
    out["intents"] = drain(rec.intents);
    out["captures"] = drain(rec.captures);
    {
        // Held over both the copying and the clearing, so that a line added under this mutex
        // cannot fall between them and be lost.
        std::lock_guard<std::mutex> lock(rec.logMutex);
        out["log"] = drain(rec.log);
    }
    out["quit"] = g.quitRequested();
    out["orientation"] = orientationName(g.orientation());
    out["volume"] = g.listenerVolume;
    out["neverSleep"] = g.neverSleep;
    auto& services = g.services();
    // A service may be absent; it then reads as false, an empty list or zero, and the keys stay
    // the same in each dump.
    out["interstitial"] = services.ads && services.ads->draw.interstitialShown;
    // Copied, not drained: unlike the lists above, links stay in the recorder and show again in
    // the next dump.
    out["links"] = rec.links;
    out["socialScreens"] = services.desktop ? Json(services.desktop->socialScreens) : Json::array();
    out["httpInFlight"] = services.http ? services.http->inFlight() : 0;
    return out;
}

// An indent of -1 puts everything on one line, and line breaks inside strings are escaped. The
// library's default handler would throw on bytes that are not UTF-8.
std::string dumpLine(Game& game) { return dumpState(game).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace hv
