// The workshop games' startup tips cover no play at the four screen shapes:
// while a tip shows (the games play meanwhile, except packing, which waits),
// nothing the player must watch lies under it: the boxes, the sack, the
// crane's sack and its way down to the sledge, the runner and what comes
// down the track.
#include <gtest/gtest.h>

#include "TestGame.h"

using namespace hv;

namespace {

struct TipShape {
    int w, h;
    const char* name;
} const kShapes[] = {{1080, 1920, "9:16"}, {1080, 2340, "9:19.5"}, {1080, 1440, "3:4"}, {1920, 1080, "16:9"}};

struct TipRect {
    std::string path;
    float x, y, w, h;
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

std::vector<TipRect> shownTips(const nlohmann::json& d) {
    std::vector<TipRect> out;
    for (auto& u : d["ui"]) {
        const std::string path = u["path"];
        if (!u["visible"].get<bool>()) continue;
        if (path != "Canvas/LetsText" && path != "Canvas/LetsBackground") continue;
        auto& r = u["rect"];
        out.push_back({path, r[0], r[1], r[2], r[3]});
    }
    return out;
}

}  // namespace

TEST(WorkshopTips, StartupTipsCoverNoPlayAtEveryShape) {
    struct Case {
        const char* scene;
        std::vector<const char*> play;  // names of what the player watches
        bool fallPath;                  // also the way down from the hanging sack to the sledge
    };
    const Case cases[] = {
        {"wrappingGiftsScene", {"MovingGiftBox", "BoxLid"}, false},
        {"santaSackScene", {"conveyorBox", "OpenSack", "Chute"}, false},
        {"craneScene", {"craneSceneFullSack", "Sledge"}, true},
        {"runningReindeerScene", {"Runner", "Carrot(", "boxes", "Snowman", "Barrel", "Stone"}, false},
    };
    for (const Case& c : cases)
        for (const TipShape& s : kShapes) {
            SCOPED_TRACE(std::string(c.scene) + " at " + s.name);
            test::TestGame g("2026-12-23T10:00:00", 3);
            g.opts.screen = {s.w, s.h, 420};
            g.start();
            ASSERT_EQ(g.run(std::string("load ") + c.scene), "");
            std::vector<std::string> covered;
            bool sawTip = false;
            for (int look = 0; look < 14; ++look) {  // the first 3.5 s, every quarter second
                ASSERT_EQ(g.run("seconds 0.25"), "");
                auto d = g.dump();
                auto tips = shownTips(d);
                sawTip = sawTip || !tips.empty();
                std::vector<std::pair<std::string, Vec2>> points;
                Vec2 sack{-1}, sledge{-1};
                for (auto& o : d["objects"]) {
                    const std::string name = o["name"];
                    if (!o["active"].get<bool>() || !o.contains("screen") || o["screen"][2].get<float>() <= 0) continue;
                    Vec2 p{o["screen"][0].get<float>(), o["screen"][1].get<float>()};
                    if (p.x < 0 || p.y < 0 || p.x > g.game->screen().width || p.y > g.game->screen().height) continue;
                    for (const char* n : c.play)
                        if (startsWith(name, n)) points.emplace_back(o["path"], p);
                    if (startsWith(o["path"], "Crane/Trolley/CraneHook/")) sack = p;
                    if (o["path"] == "ReindeerMover/Sledge") sledge = p;
                }
                if (c.fallPath && sack.x >= 0 && sledge.x >= 0)
                    for (float t = 0.2f; t < 1; t += 0.2f)
                        points.emplace_back("the sack's way down", Vec2(sack.x, sack.y + (sledge.y - sack.y) * t));
                for (auto& [what, p] : points)
                    for (auto& r : tips)
                        if (r.contains(p.x, p.y))
                            covered.push_back(what + " under " + r.path + " at " + std::to_string(0.25f * (look + 1)) + " s");
            }
            EXPECT_TRUE(sawTip);
            EXPECT_TRUE(covered.empty()) << covered.size() << " covered, first: " << (covered.empty() ? "" : covered.front());
        }
}
