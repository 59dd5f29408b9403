// A small bot plays the packing and wrapping games to their targets the way a
// player would: it reads only the dump (where things are, what colour a box
// is, which panels show) and acts through touches and taps on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TestGame.h"

using namespace hv;
using nlohmann::json;

namespace {

struct Bot {
    test::TestGame g;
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

// Keeps the free box under the lowest gift that is still above it.
bool playPacking(Bot& b) {
    b.lens("packingGiftsScene");
    bool holding = false;
    float grabY = 0;
    std::vector<std::string> gifts;
    for (int look = 0; look < 60 * 60; ++look) {
        b.look();
        if (b.visible("Canvas/LevelUnlockedPanel")) return true;
        if (b.visible("Canvas/GameOverPanel")) return false;
        if (gifts.empty())
            for (auto& n : b.d["classWide"]["PackingGiftsSceneManager"]["GIFTS"]) gifts.push_back(n);
        const json* box = nullptr;
        for (auto& o : b.d["objects"]) {
            const json* drag = Bot::startsWith(o["name"], "MyGiftBox") ? Bot::component(o, "DragAndDrop") : nullptr;
            if (drag && (*drag)["enabled"].get<bool>()) box = &o;
        }
        std::string cmd = "frames 1";
        if (box) {
            Vec3 p{(*box)["position"][0], (*box)["position"][1], (*box)["position"][2]};
            bool dragging = (*Bot::component(*box, "DragAndDrop"))["fields"]["dragging"];
            const json* target = nullptr;
            for (auto& o : b.d["objects"]) {
                bool isGift = false;
                for (auto& n : gifts) isGift = isGift || Bot::startsWith(o["name"], n);
                if (isGift && o["position"][1].get<float>() > p.y + 0.3f && (!target || o["position"][1] < (*target)["position"][1]))
                    target = &o;
            }
            Vec2 at = b.screen(p.x, p.y, p.z);
            if (holding && !dragging) {
                cmd = "touch ended " + std::to_string(at.x) + " " + std::to_string(grabY);  // a new box: let go, grab it next
                holding = false;
            } else if (!holding) {
                cmd = "touch began " + std::to_string(at.x) + " " + std::to_string(at.y);
                grabY = at.y;
                holding = true;
            } else if (target) {
                Vec2 want = b.screen((*target)["position"][0], p.y, p.z);
                cmd = "touch moved " + std::to_string(want.x) + " " + std::to_string(grabY);
            }
        }
        // A player looks again a few frames later; sooner after grabbing or letting go.
        std::string wait = cmd == "frames 1" ? "frames 6" : Bot::startsWith(cmd, "touch moved") ? "frames 3" : "frames 1";
        if (b.g.run(cmd == "frames 1" ? wait : cmd + "\n" + wait) != "") return false;
    }
    return false;
}

// Presses the button whose word names the colour of the box that waits.
bool playWrapping(Bot& b) {
    const std::vector<std::pair<std::string, Vec3>> names = {
        {"Grey", {0.5f, 0.5f, 0.5f}}, {"Red", {1, 0, 0}}, {"Blue", {0, 0, 1}}, {"Green", {0, 1, 0}}, {"Yellow", {1, 0.92f, 0.02f}}};
    for (int look = 0; look < 60 * 60; ++look) {
        b.look();
        if (b.visible("Canvas/LevelUnlockedPanel")) return true;
        if (b.visible("Canvas/GameOverPanel")) return false;
        const json* box = nullptr;
        for (auto& o : b.d["objects"])
            if (Bot::startsWith(o["name"], "MovingGiftBox") && o["position"][2].get<float>() <= 0 &&
                o["animator"]["state"] != "MovingBoxFallAnimation")
                box = &o;
        if (!box) {
            if (b.g.run("frames 8") != "") return false;
            continue;
        }
        auto& c = (*Bot::component(*box, "WrappingGiftsSceneMovingBox"))["fields"]["color"];
        Vec3 colour{c[0], c[1], c[2]};
        std::string word;
        float best = 1e9f;
        for (auto& [n, v] : names)
            if (float dd = glm::length(v - colour); dd < best) best = dd, word = n;
        std::string path;
        for (auto& u : b.d["ui"])
            if (u["kind"] == "button" && u["visible"].get<bool>() && u.value("text", "") == word) path = u["path"];
        if (path.empty()) return false;
        b.tapUi(path);
        if (b.g.run("frames 3") != "") return false;
    }
    return false;
}

}  // namespace

TEST(WorkshopBot, WinsPackingThenWrappingFromTheNorthPoleMenu) {
    Bot b;
    ASSERT_EQ(b.g.run("load northpolemenu\nframes 2"), "");
    ASSERT_EQ(b.g.run("call NorthPoleButtonsScript openPackGifts\nframes 2"), "");
    ASSERT_TRUE(playPacking(b));
    EXPECT_EQ(b.store("TotalGifts"), 20);
    EXPECT_EQ(b.store("wrappingGiftsSceneIsUnlocked"), 1);
    EXPECT_TRUE(b.visible("Canvas/LevelUnlockedPanel/NewDanceNotice"));
    b.tapUi("Canvas/LevelUnlockedPanel/Card/NextLevelButton");
    b.g.frames(1);
    b.look();
    ASSERT_EQ(b.d["scene"], "wrappingGiftsScene");
    ASSERT_TRUE(playWrapping(b));
    b.look();
    EXPECT_EQ(b.store("TotalGifts"), 40);
    EXPECT_EQ(b.store("santaSantaSackSceneIsUnlocked"), 1);
    EXPECT_EQ(b.store("breakdance_ending_2"), 1);
    b.tapUi("Canvas/LevelUnlockedPanel/Card/NextLevelButton");
    b.g.frames(1);
    b.look();
    EXPECT_EQ(b.d["scene"], "santaSackScene");
}
