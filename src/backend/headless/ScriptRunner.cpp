#include "backend/headless/ScriptRunner.h"

#include <cmath>
#include <sstream>

#include "backend/headless/CommandLine.h"
#include "engine/Dump.h"
#include "engine/Game.h"
#include "engine/GuiPass.h"
#include "platform/Camera.h"
#include "platform/UI.h"

namespace hv {

namespace {

bool toFloat(const std::string& s, float& v) {
    try {
        size_t n;
        v = std::stof(s, &n);
        return n == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

bool toLong(const std::string& s, long& v) {
    try {
        size_t n;
        v = std::stol(s, &n);
        return n == s.size();
    } catch (...) {
        return false;
    }
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The rest of the line after the first n words, as typed.
std::string restAfter(const std::string& line, int n) {
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    std::string r = line.substr(pos);
    while (!r.empty() && (r.back() == ' ' || r.back() == '\t' || r.back() == '\r')) r.pop_back();
    return r;
}

}  // namespace

ScriptRunner::ScriptRunner(Game& game, std::ostream& out) : game_(game), out_(out) {
    step = [this] { game_.frame(1.0 / 60.0); };
}

std::string ScriptRunner::frames(long n) {
    for (long i = 0; i < n && !game_.quitRequested(); ++i) {
        step();
        auto& g = game_.gui();
        if (g.captionMissed) {
            g.captionMissed = false;
            return "gui: no button \"" + g.missedCaption + "\" in the GUI pass";
        }
    }
    return "";
}

std::string ScriptRunner::runLine(const std::string& rawLine) {
    std::string line = rawLine;
    if (auto hash = line.find('#'); hash != std::string::npos && line.find_first_not_of(" \t") == hash) line.clear();
    auto w = words(line);
    if (w.empty()) return "";
    const std::string& cmd = w[0];
    auto& in = game_.input();
    auto need = [&](size_t n, const char* usage) -> std::string {
        return w.size() == n ? "" : std::string("usage: ") + usage;
    };

    if (cmd == "frames") {
        long n;
        if (auto e = need(2, "frames N"); !e.empty()) return e;
        if (!toLong(w[1], n) || n < 0) return "frames: N must be a whole number of frames";
        return frames(n);
    }
    if (cmd == "seconds") {
        float s;
        if (auto e = need(2, "seconds S"); !e.empty()) return e;
        if (!toFloat(w[1], s) || s < 0) return "seconds: S must be a number of seconds";
        return frames(static_cast<long>(std::ceil(s * 60.0 - 1e-6)));
    }
    if (cmd == "touch") {
        if (w.size() != 4 && w.size() != 5) return "usage: touch began|moved|stationary|ended|canceled X Y [FINGER]";
        static const std::map<std::string, TouchPhase> phases = {{"began", TouchPhase::Began},   {"moved", TouchPhase::Moved},
                                                                  {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
                                                                  {"canceled", TouchPhase::Canceled}};
        auto ph = phases.find(w[1]);
        float x, y;
        long f = 0;
        if (ph == phases.end()) return "touch: unknown phase \"" + w[1] + "\"";
        if (!toFloat(w[2], x) || !toFloat(w[3], y)) return "touch: X and Y must be numbers";
        if (w.size() == 5 && (!toLong(w[4], f) || f < 0)) return "touch: FINGER must be a whole number";
        in.touch(static_cast<int>(f), ph->second, {x, y});
        return "";
    }
    if (cmd == "tap" || cmd == "tap-object") {
        Vec2 p;
        if (cmd == "tap") {
            if (auto e = need(3, "tap X Y"); !e.empty()) return e;
            if (!toFloat(w[1], p.x) || !toFloat(w[2], p.y)) return "tap: X and Y must be numbers";
        } else {
            std::string name = restAfter(line, 1);
            if (name.empty()) return "usage: tap-object NAME";
            GameObject* o = game_.find(name);
            if (!o) return "tap-object: no active object \"" + name + "\"";
            if (o->ui()) {
                p = o->ui()->screenRect().center();
            } else {
                Camera* cam = Camera::main();
                if (!cam) return "tap-object: the scene has no main camera";
                Vec3 s = cam->worldToScreenPoint(o->transform().position());
                if (s.z <= 0) return "tap-object: \"" + name + "\" is behind the main camera";
                p = {s.x, s.y};
            }
        }
        in.touch(0, TouchPhase::Began, p);
        in.touch(0, TouchPhase::Ended, p);
        return frames(2);
    }
    if (cmd == "mouse") {
        float x, y;
        if (auto e = need(4, "mouse down|up X Y"); !e.empty()) return e;
        if (w[1] != "down" && w[1] != "up") return "mouse: down or up, not \"" + w[1] + "\"";
        if (!toFloat(w[2], x) || !toFloat(w[3], y)) return "mouse: X and Y must be numbers";
        in.mouseButton(0, w[1] == "down", {x, y});
        return "";
    }
    if (cmd == "key") {
        Key k;
        if (auto e = need(3, "key down|up NAME"); !e.empty()) return e;
        if (w[1] != "down" && w[1] != "up") return "key: down or up, not \"" + w[1] + "\"";
        if (!Input::keyFromName(w[2], k)) return "key: unknown key \"" + w[2] + "\" (escape, left, right, up, down, s, space)";
        in.key(k, w[1] == "down");
        return "";
    }
    if (cmd == "press") {
        std::string path = restAfter(line, 1);
        if (path.empty()) return "usage: press PATH";
        GameObject* o = game_.findAnyByPath(path);
        if (!o) o = game_.find(path);
        if (!o || !o->ui() || o->ui()->kind != UIKind::Button) return "press: no button \"" + path + "\"";
        if (!o->ui()->visible()) return "press: button \"" + path + "\" is not shown";
        if (o->ui()->interactable) game_.queuePress(o);
        return frames(1);
    }
    if (cmd == "gui") {
        std::string caption = restAfter(line, 1);
        if (caption.empty()) return "usage: gui CAPTION";
        game_.gui().pendingCaption = caption;
        return frames(1);
    }
    if (cmd == "call") {
        if (w.size() != 3 && w.size() != 4) return "usage: call CLASS OPERATION [INT]";
        const ClassDesc* d = registry().find(w[1]);
        if (!d) return "call: unknown component class \"" + w[1] + "\"";
        auto op = d->operations.find(w[2]);
        if (op == d->operations.end()) return "call: " + w[1] + " has no operation \"" + w[2] + "\"";
        long arg = 0;
        if (op->second.takesInt && w.size() != 4) return "call: " + w[1] + "." + w[2] + " takes a whole-number argument";
        if (!op->second.takesInt && w.size() == 4) return "call: " + w[1] + "." + w[2] + " takes no argument";
        if (w.size() == 4 && !toLong(w[3], arg)) return "call: the argument must be a whole number";
        Component* target = nullptr;
        game_.forEachObject([&](GameObject& o) {
            if (!target) target = o.getComponent(w[1]);
        });
        if (!target) return "call: no " + w[1] + " in scene \"" + game_.activeSceneName() + "\"";
        op->second.call(*target, static_cast<int>(arg));
        return "";
    }
    if (cmd == "load") {
        if (auto e = need(2, "load NAME|POSITION"); !e.empty()) return e;
        long pos;
        if (toLong(w[1], pos)) {
            if (pos < 0 || static_cast<size_t>(pos) >= game_.sceneList().size()) return "load: no scene at position " + w[1];
            game_.requestLoad(static_cast<int>(pos));
        } else {
            if (!game_.hasScene(w[1])) return "load: no scene named \"" + w[1] + "\"";
            game_.requestLoad(w[1]);
        }
        return frames(1);
    }
    if (cmd == "clock") {
        LocalTime t;
        if (auto e = need(2, "clock YYYY-MM-DDTHH:MM:SS[.fff]"); !e.empty()) return e;
        if (!parseClock(w[1], t)) return "clock: must look like 2026-12-24T12:00:00";
        game_.setClock(t);
        return "";
    }
    if (cmd == "dump") {
        if (auto e = need(1, "dump"); !e.empty()) return e;
        out_ << dumpState(game_).dump() << std::endl;
        return "";
    }
    if (cmd == "screenshot") {
        std::string file = restAfter(line, 1);
        if (file.empty()) return "usage: screenshot FILE";
        if (!screenshot) return "screenshot: only the window has frames to save (run without --headless)";
        return screenshot(file);
    }
    return "unknown command \"" + cmd + "\"";
}

std::string ScriptRunner::run(std::istream& in, const std::string& name) {
    std::string line;
    int n = 0;
    // Scripts begin on the opened app: the first scene is built.
    if (game_.frameCount() == 0) step();
    while (std::getline(in, line)) {
        ++n;
        std::string err;
        try {
            err = runLine(line);
        } catch (const std::exception& e) {
            err = e.what();
        }
        if (!err.empty()) return name + ":" + std::to_string(n) + ": " + err;
        if (game_.quitRequested()) break;
    }
    return "";
}

}  // namespace hv
