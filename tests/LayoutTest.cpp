// Screen layouts from the dump at phone, tall phone, tablet and desktop
// shapes: no two controls overlap, the village's pickable things stay in
// sight of the card and the top bar, the games' screens and panels keep
// their controls apart, on the screen and readable, and the home screen's
// back-key rules around the privacy policy.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "app/TouchGoMainMenuCS.h"
#include "engine/ModalPanels.h"
#include "engine/NoticePlace.h"
#include "engine/services/AdsState.h"
#include "engine/services/Services.h"
#include "platform/UI.h"
#include "workshop/frame/WorkshopGame.h"

using namespace hv;

namespace {

struct ScreenShape {
    int w, h;
    const char* name;
} const kShapes[] = {{1080, 1920, "9:16"}, {1080, 2340, "9:19.5"}, {1080, 1440, "3:4"}, {1920, 1080, "16:9"}};

struct Box {
    std::string path;
    float x, y, w, h;
    bool overlaps(const Box& o) const {
        const float e = 0.5f;  // touching edges are fine
        return x + e < o.x + o.w && o.x + e < x + w && y + e < o.y + o.h && o.y + e < y + h;
    }
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

Box boxOf(const nlohmann::json& u) {
    auto& r = u["rect"];
    return {u["path"], r[0], r[1], r[2], r[3]};
}

std::vector<Box> visible(const nlohmann::json& dump, std::initializer_list<const char*> kinds) {
    std::vector<Box> out;
    for (auto& u : dump["ui"]) {
        if (!u["visible"].get<bool>()) continue;
        for (const char* k : kinds)
            if (u["kind"] == k) out.push_back(boxOf(u));
    }
    return out;
}

bool inside(const std::string& child, const std::string& parent) { return child.rfind(parent + "/", 0) == 0; }

// Every pair of visible buttons and texts (and the elements named in also)
// that overlap, one of them not inside the other; each box must also lie on
// the screen.
std::vector<std::string> clashes(const nlohmann::json& dump, const ScreenShape& s, const std::vector<std::string>& also = {}) {
    std::vector<std::string> out;
    auto boxes = visible(dump, {"button", "text"});
    for (auto& u : dump["ui"])
        if (u["visible"].get<bool>() && std::find(also.begin(), also.end(), u["path"]) != also.end()) boxes.push_back(boxOf(u));
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto& a = boxes[i];
        if (a.x < -0.5f || a.y < -0.5f || a.x + a.w > s.w + 0.5f || a.y + a.h > s.h + 0.5f) out.push_back(a.path + " off the screen");
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            auto& b = boxes[j];
            if (inside(a.path, b.path) || inside(b.path, a.path)) continue;
            if (a.overlaps(b)) out.push_back(a.path + " / " + b.path);
        }
    }
    return out;
}

// Behind a shown modal panel the screen is dimmed and nothing answers, so
// only the topmost panel's own controls count there.
nlohmann::json inTopPanel(test::TestGame& g, nlohmann::json dump) {
    GameObject* top = topModalPanel(*g.game);
    if (!top) return dump;
    const std::string panel = top->path();
    nlohmann::json kept = nlohmann::json::array();
    for (auto& u : dump["ui"])
        if (inside(u["path"], panel)) kept.push_back(u);
    dump["ui"] = kept;
    return dump;
}

// Visible texts and captions smaller than a phone can show readably.
std::vector<std::string> tooSmall(test::TestGame& g, const nlohmann::json& dump) {
    const int kSmallestFont = 32;  // reference pixels, the short side being 1080
    std::vector<std::string> out;
    for (auto& u : dump["ui"]) {
        if (!u["visible"].get<bool>() || (u["kind"] != "text" && u["kind"] != "button")) continue;
        auto* ui = g.find(u["path"])->ui();
        if (!ui->text.empty() && ui->fontSize < kSmallestFont)
            out.push_back(u["path"].get<std::string>() + " " + std::to_string(ui->fontSize));
    }
    return out;
}

}  // namespace

// Each game screen and each of its panels as a new player meets them.
TEST(Layout, GameScreensAndPanelsKeepControlsApartOnScreenAndReadable) {
    struct Case {
        const char* scene;
        const char* state;
        std::string script;             // run after the load
        std::vector<const char*> show;  // objects shown by the test, as the game shows them
    };
    const std::string danceOn = "set SantaDanceSceneManager tapCount 100\nframes 40\n";
    const std::vector<const char*> corners = {"Canvas/TopLeftButton", "Canvas/TopRightButton", "Canvas/ButtomLeftButton",
                                              "Canvas/BottomRightButton"};
    const Case cases[] = {
        {"menuScene", "hub", "", {}},
        {"menuScene", "levels", "press Canvas/LevelsButton\nframes 30", {}},
        {"menuScene", "muted", "press Canvas/turnSoundOffButton\nframes 1", {}},
        {"danceScene", "warm-up, every corner", "", corners},
        {"danceScene", "show, every corner", danceOn, corners},
        {"danceScene", "show, list down", danceOn + "press Canvas/ScrollViewBGPanel/MinimizeButton\nframes 40", {}},
        {"danceScene", "zoomed", danceOn + "press Canvas/ZoomButton\nframes 40", {}},
        {"danceScene", "paused", danceOn + "press Canvas/PauseButton\nframes 40", {}},
        {"danceScene", "locked dance", danceOn + "press Canvas/ScrollViewBGPanel/breakdance_1990_1\nframes 1", {}},
        {"SoccerCharacterSelect", "select", "", {}},
        {"SoccerCharacterSelect", "locked kicker", "press Canvas/NextButton\nframes 1", {}},
        {"SoccerCharacterSelect", "quit prompt", "press Canvas/QuitButton\nframes 1", {}},
        {"SoccerGamePlay", "aim", "", {}},
        {"SoccerGamePlay", "gauge", "press Canvas/AimPad/Aim3\nframes 5", {}},
        {"SoccerGamePlay", "message", "", {"Canvas/MessageBox"}},
        {"SoccerGamePlay", "quit prompt", "press Canvas/QuitButton\nframes 1", {}},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const WorkshopGame* game : WorkshopGames::chain()) {
        const char* w = game->scene.c_str();
        all.push_back({w, "startup message", "", {}});
        all.push_back({w, "playing", "seconds 5.5", {}});
        all.push_back({w, "paused", "seconds 5.5\npress Canvas/PauseButton\nframes 40", {}});
        all.push_back({w, "level unlocked", "", {"Canvas/LevelUnlockedPanel", "Canvas/LevelUnlockedPanel/NewDanceNotice"}});
        all.push_back({w, "game over", "", {"Canvas/GameOverPanel"}});
    }
    for (const Case& c : all) {
        for (auto& s : kShapes) {
            SCOPED_TRACE(std::string(c.scene) + ", " + c.state + ", " + s.name);
            test::TestGame g;
            g.opts.screen = {s.w, s.h, 420};
            g.start();
            ASSERT_EQ(g.run(std::string("load ") + c.scene + "\nframes 2\n" + c.script), "");
            for (const char* path : c.show) {
                ASSERT_TRUE(g.find(path)) << path;
                g.find(path)->setActive(true);
            }
            ASSERT_EQ(g.run("frames 1"), "");
            // Some games turn the screen.
            const ScreenShape shown{g.game->screen().width, g.game->screen().height, s.name};
            auto d = inTopPanel(g, g.dump());
            // A text under a progress bar cannot be read either.
            EXPECT_EQ(clashes(d, shown, {"Canvas/ProgressBar"}), std::vector<std::string>{});
            EXPECT_EQ(tooSmall(g, d), std::vector<std::string>{});
        }
    }
}

TEST(Layout, HomeAndPolicyControlsDoNotOverlap) {
    for (auto& s : kShapes) {
        test::TestGame g;
        g.opts.screen = {s.w, s.h, 420};
        g.start();
        EXPECT_EQ(clashes(g.dump(), s), std::vector<std::string>{}) << "home " << s.name;
        ASSERT_EQ(g.run("press PrivacyButton\nframes 1"), "");
        EXPECT_EQ(clashes(g.dump(), s), std::vector<std::string>{}) << "policy " << s.name;
    }
}

TEST(Layout, VillageControlsClearOfEachOtherAndOfThePickables) {
    const char* pickables[] = {"House1", "House2", "House3", "Reindeers", "Football", "Igloos"};
    for (auto& s : kShapes) {
        test::TestGame g;
        g.opts.screen = {s.w, s.h, 420};
        g.start();
        ASSERT_EQ(g.run("load northpolemenu\nframes 1"), "");
        // The village turns the screen to portrait.
        const ScreenShape shown{g.game->screen().width, g.game->screen().height, s.name};
        EXPECT_EQ(clashes(g.dump(), shown), std::vector<std::string>{}) << "hint " << s.name;
        ASSERT_EQ(g.run("tap-object Igloos\nframes 2"), "");
        auto d = g.dump();
        ASSERT_TRUE(g.find("Canvas/GameCard")->activeInHierarchy()) << s.name;
        EXPECT_EQ(clashes(d, shown), std::vector<std::string>{}) << "card " << s.name;
        // The middle of each pickable thing is on the screen and under no panel or control.
        auto cover = visible(d, {"panel", "button"});
        for (auto& o : d["objects"]) {
            if (std::find(std::begin(pickables), std::end(pickables), o["name"]) == std::end(pickables)) continue;
            float x = o["screen"][0], y = o["screen"][1];
            EXPECT_TRUE(x > 0 && x < shown.w && y > 0 && y < shown.h) << o["name"] << " " << s.name;
            for (auto& b : cover) {
                if (b.w >= shown.w && b.h >= shown.h) continue;  // the whole-screen canvas
                EXPECT_FALSE(b.contains(x, y)) << o["name"] << " under " << b.path << " " << s.name;
            }
        }
    }
}

TEST(Layout, EscapeClosesThePolicyAndOtherwiseOpensTheQuitPrompt) {
    test::TestGame g;
    g.start();
    auto* prompt = g.component<TouchGoMainMenuCS>("App");
    const char* escape = "key down escape\nframes 1\nkey up escape\nframes 1";
    ASSERT_EQ(g.run("press PrivacyButton\nframes 1"), "");
    ASSERT_EQ(g.run(escape), "");
    EXPECT_FALSE(g.find("Canvas/PrivacyPanel")->activeSelf());
    EXPECT_TRUE(g.find("Canvas/HomePanel")->activeSelf());
    EXPECT_EQ(prompt->gamestate, prompt->GAME_STATE_NORMAL);
    ASSERT_EQ(g.run(escape), "");
    EXPECT_EQ(prompt->gamestate, prompt->GAME_STATE_AREYOUSURE);
}

TEST(Layout, HomeSnowflakesFall) {
    test::TestGame g;
    g.start();
    auto flakes = [&] {
        std::vector<float> ys;
        auto d = g.dump();
        for (auto& u : d["ui"])
            if (u["path"].get<std::string>().find("Snowflakes/Snowflake") != std::string::npos) ys.push_back(u["rect"][1]);
        return ys;
    };
    auto before = flakes();
    ASSERT_FALSE(before.empty());
    g.frames(60);
    auto after = flakes();
    ASSERT_EQ(after.size(), before.size());
    int fell = 0;
    for (size_t i = 0; i < before.size(); ++i) fell += after[i] < before[i];
    EXPECT_EQ(fell, static_cast<int>(before.size()));
    // Well below the screen they come round again from above.
    g.frames(60 * 60);
    for (float y : flakes()) {
        EXPECT_GT(y, -200.0f);
    }
}

// The window's notice ("Copied to the clipboard") never lands on a control:
// its usual place above the bottom strip covers the hub's Levels and Share
// on a tall phone and the soccer select's Play, so it moves.
TEST(Layout, NoticesCoverNoControl) {
    struct Case {
        const char* scene;
        const char* script;
    } cases[] = {
        {"menuScene", ""},
        {"SoccerCharacterSelect", ""},
        {"SoccerCharacterSelect", "press Canvas/NextButton\nframes 1"},
        {"SoccerGamePlay", ""},
        {"northpole", "seconds 14"},
        {"main", "key down escape\nframes 1\nkey up escape\nframes 1"},
    };
    int movedOffAControl = 0;
    for (const Case& c : cases) {
        for (auto& s : kShapes) {
            SCOPED_TRACE(std::string(c.scene) + " " + c.script + ", " + s.name);
            test::TestGame g("2026-12-10T12:00:00");
            g.opts.screen = {s.w, s.h, 420};
            g.opts.settings["location"] = "51.5,-0.12";
            g.start();
            ASSERT_EQ(g.run(std::string("load ") + c.scene + "\nframes 2\n" + c.script), "");
            // The size the window gives the notice's text on this screen.
            float size = std::min(s.w, s.h) * 0.036f * 1.15f;
            Box n{"notice", 0, 0, 14.2f * size, 2.1f * size};
            Rect r = noticePlace(*g.game, n.w, n.h);
            n.x = r.x, n.y = r.y;  // screen space, like the dump's UI rects
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.y + r.height, s.h);
            // Where it always stood: above the bottom banner or a little above the edge.
            AdsLayout ads = adsLayout(g.game->services().ads->draw, s.w, s.h, 420);
            Box first = n;
            first.y = std::max(std::min(s.w, s.h) * 0.12f, ads.banner.height > 0 ? ads.banner.height + std::min(s.w, s.h) * 0.04f : 0);
            auto d = g.dump();
            bool firstCovered = false;
            for (auto& b : visible(d, {"button", "slider"})) {
                EXPECT_FALSE(n.overlaps(b)) << b.path;
                firstCovered = firstCovered || first.overlaps(b);
            }
            for (auto& item : d["gui"])
                if (item["kind"] == "button") {
                    float top = item["rect"][1];
                    Box b{item["text"], item["rect"][0], s.h - top - item["rect"][3].get<float>(), item["rect"][2], item["rect"][3]};
                    EXPECT_FALSE(n.overlaps(b)) << b.path;
                }
            movedOffAControl += firstCovered;
        }
    }
    // The cases include ones where the usual place would cover a control.
    EXPECT_GT(movedOffAControl, 0);
}
