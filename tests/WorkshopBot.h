// The workshop bot: it plays the workshop games the way a player would. It
// reads only the dump (where things are, what colour a box is, which panels
// show) and acts through touches, taps and swipes on the screen. Each game's
// play lives in its own file; each returns true when the game's target is
// reached (the level-unlocked panel shows) and false on game over or trouble.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TestGame.h"

namespace hv::test {

using nlohmann::json;

struct Bot {
    TestGame g;
    json d;
    float width = 0, height = 0, focal = 0;
    Vec3 cam{0};

    Bot() : g("2026-12-23T10:00:00", 1) { g.start(); }
    void look() {
        d = g.dump();
        for (auto& u : d["ui"])
            if (u["path"] == "Canvas") width = u["rect"][2], height = u["rect"][3];
        for (auto& o : d["objects"])
            if (o["name"] == "Main Camera") cam = {o["position"][0], o["position"][1], o["position"][2]};
    }
    // The camera's lens from the scene file, as the scene sets it.
    void lens(const std::string& scene) {
        std::ifstream f(g.game->options().assetsDir + "/scenes/" + scene + ".json");
        json s = json::parse(f);
        float fov = 60;
        for (auto& o : s["objects"])
            if (o.value("name", "") == "Main Camera" && o["camera"].contains("fov")) fov = o["camera"]["fov"];
        look();
        focal = height / 2 / std::tan(fov * 3.14159265f / 360);
    }
    // World to screen for a camera looking along +z, level.
    Vec2 screen(float x, float y, float z) const {
        float depth = z - cam.z;
        return {width / 2 + (x - cam.x) / depth * focal, height / 2 + (y - cam.y) / depth * focal};
    }
    const json* ui(const std::string& path) {
        for (auto& u : d["ui"])
            if (u["path"] == path) return &u;
        return nullptr;
    }
    bool visible(const std::string& path) {
        const json* u = ui(path);
        return u && (*u)["visible"].get<bool>();
    }
    void tapUi(const std::string& path) {
        const json* u = ui(path);
        ASSERT_NE(u, nullptr) << path;
        auto& r = (*u)["rect"];
        float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
        ASSERT_EQ(g.run("tap " + std::to_string(x) + " " + std::to_string(y)), "");
    }
    static bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
    static const json* component(const json& o, const std::string& cls) {
        for (auto& c : o["components"])
            if (c["class"] == cls) return &c;
        return nullptr;
    }
    int store(const std::string& key) { return d["store"].contains(key) ? d["store"][key].get<int>() : 0; }
};

bool playPacking(Bot& b);
bool playWrapping(Bot& b);
bool playSacks(Bot& b);
bool playCrane(Bot& b);
bool playReindeer(Bot& b);

}  // namespace hv::test
