#include "engine/Dump.h"

#include <cmath>

#include "engine/Game.h"
#include "engine/GuiPass.h"
#include "engine/SqliteStore.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace hv {

namespace {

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

template <class T>
Json drain(std::vector<T>& v) {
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
    g.forEachObject([&](GameObject& o) {
        Json jo = {{"path", o.path()}, {"name", o.name()}, {"tag", o.tag()}, {"active", o.activeSelf()},
                   {"position", vec(o.transform().position())}, {"rotation", vec(o.transform().eulerAngles())}};
        Json comps = Json::array();
        for (auto& c : o.components()) {
            if (!c->alive()) continue;
            Json jc = {{"class", c->className()}, {"enabled", c->enabled()}};
            Json fields = Json::object();
            if (const ClassDesc* d = registry().find(c->className()))
                for (auto& f : d->fields) fields[f.name] = f.write(*c);
            jc["fields"] = fields;
            comps.push_back(jc);
        }
        jo["components"] = comps;
        if (auto* a = o.animator()) jo["animator"] = {{"state", a->currentStateName()}, {"enabled", a->enabled}};
        objects.push_back(jo);
        if (auto* e = o.ui()) {
            Json ju = {{"path", o.path()}, {"kind", uiKind(e->kind)}, {"visible", e->visible()}};
            if (e->kind == UIKind::Text || !e->text.empty()) ju["text"] = e->text;
            if (e->kind == UIKind::Image) ju["fill"] = e->fill;
            if (e->kind == UIKind::Slider) ju["value"] = e->value;
            if (e->kind == UIKind::Button || e->kind == UIKind::Slider) ju["interactable"] = e->interactable;
            if (e->picture) ju["picture"] = e->picture->name;
            Rect r = e->screenRect();
            ju["rect"] = Json::array({r.x, r.y, r.width, r.height});
            ui.push_back(ju);
        }
    });
    out["objects"] = objects;
    Json classWide = Json::object();
    for (auto& name : registry().names()) {
        const ClassDesc* d = registry().find(name);
        if (!d || d->classWide.empty()) continue;
        Json f = Json::object();
        for (auto& [fname, get] : d->classWide) f[fname] = get();
        classWide[name] = f;
    }
    out["classWide"] = classWide;
    out["ui"] = ui;
    Json gui = Json::array();
    for (auto& item : g.gui().lastItems)
        gui.push_back({{"kind", item.kind}, {"rect", Json::array({item.rect.x, item.rect.y, item.rect.width, item.rect.height})}, {"text", item.text}});
    out["gui"] = gui;
    Json store = Json::object();
    for (auto& [k, v] : g.store().all()) {
        if (std::holds_alternative<int32_t>(v))
            store[k] = std::get<int32_t>(v);
        else
            store[k] = std::get<std::string>(v);
    }
    out["store"] = store;
    auto& rec = g.recorder();
    out["sounds"] = drain(rec.sounds);
    out["http"] = drain(rec.http);
    out["analytics"] = drain(rec.analytics);
    out["intents"] = drain(rec.intents);
    out["captures"] = drain(rec.captures);
    {
        std::lock_guard<std::mutex> lock(rec.logMutex);
        out["log"] = drain(rec.log);
    }
    out["quit"] = g.quitRequested();
    out["orientation"] = orientationName(g.orientation());
    out["volume"] = g.listenerVolume;
    return out;
}

}  // namespace hv
