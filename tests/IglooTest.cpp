// The igloo game: popping igloos through the camera ray, the hidden Santa,
// the try-again sign, and leaving the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "TestGame.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "seasonal/IglooSceneCS.h"

using namespace hv;

namespace {

const Vec3 kSignStart(-2.166311f, 0.5848703f, -18.95571f);

struct IglooGame {
    test::TestGame g;
    explicit IglooGame(uint32_t seed = 1) : g("2026-12-23T10:00:00", seed) {
        g.start();
        EXPECT_EQ(g.run("load popigloo"), "");
    }
    IglooSceneCS& game() { return *g.component<IglooSceneCS>("Game"); }
    std::vector<GameObject*> igloos() { return Objects::findAll("Igloo"); }
    int sounds(const std::string& object) {
        auto& plays = g.game->recorder().plays;
        auto it = plays.find(object);
        return it == plays.end() ? 0 : it->second;
    }
    Vec2 screenOf(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    std::string under(Vec2 p) {
        RaycastHit hit;
        if (!Physics::raycast(Camera::main()->screenPointToRay(p), hit) || !hit.object) return "";
        return hit.object->name();
    }
    // Frames until the next refresh has run (the gate moved lastUpdate).
    void untilRefresh() {
        float last = game().lastUpdate;
        for (int i = 0; i < 10 && game().lastUpdate == last; ++i) g.frames(1);
        ASSERT_NE(game().lastUpdate, last);
    }
    // Holds a finger at p for exactly one refresh, then lifts it in a frame
    // without a refresh.
    void tapOneRefresh(Vec2 p) {
        g.game->input().touch(0, TouchPhase::Began, p);
        untilRefresh();
        g.game->input().touch(0, TouchPhase::Ended, p);
        g.frames(1);
        g.frames(1);  // the finger is gone
    }
    // High on the front of an igloo's dome, above where the sign flies.
    Vec2 domeOf(GameObject* igloo) {
        float r = igloo->collider()->radius;
        return screenOf(igloo->transform().position() + Vec3(0, 0.8f * r, -0.55f * r));
    }
};

// Ray against the igloos' spheres, nearest first, ignoring hits under the snow.
std::vector<GameObject*> sphereHits(const Ray& ray, const std::vector<GameObject*>& igloos) {
    std::vector<std::pair<float, GameObject*>> hits;
    for (auto* o : igloos) {
        Vec3 oc = ray.origin - o->transform().position();
        float r = o->collider()->radius, b = glm::dot(oc, ray.direction), c = glm::dot(oc, oc) - r * r;
        if (b * b - c < 0) continue;
        float t = -b - std::sqrt(b * b - c);
        if ((ray.origin + ray.direction * t).y > 0.05f) hits.push_back({t, o});
    }
    std::sort(hits.begin(), hits.end());
    std::vector<GameObject*> out;
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

}  // namespace

TEST(IglooGame, SceneStartDrawsSantasIglooFromFourToEight) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        IglooGame t(seed);
        auto& c = t.game();
        seen.insert(c.santahit);
        EXPECT_EQ(c.hitcount, 0);
        EXPECT_FLOAT_EQ(c.updateFrequency, 0.033333335f);
        ASSERT_TRUE(c.tryAgain);
        EXPECT_EQ(c.tryAgain->name(), "TryAgain");
    }
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7, 8}));
    IglooGame t;
    EXPECT_GE(t.igloos().size(), 8u);
}

TEST(IglooGame, ThreeExplosionsThenSantaAtTheFourthIgloo) {
    IglooGame t;
    t.game().santahit = 4;
    GameObject* santa = t.g.find("Santa");
    Vec3 hidden = santa->transform().position();
    for (int pop = 1; pop <= 4; ++pop) {
        GameObject* igloo = t.igloos().front();
        Vec3 where = igloo->transform().position();
        Vec2 p = t.domeOf(igloo);
        ASSERT_EQ(t.under(p), "Igloo") << "pop " << pop;
        t.tapOneRefresh(p);
        EXPECT_EQ(t.game().hitcount, pop);
        EXPECT_EQ(t.igloos().size(), 9u - pop);
        EXPECT_EQ(t.sounds("ExplodeSoundEmptyObject"), std::min(pop, 3));
        EXPECT_EQ(t.sounds("ChimeSoundEmptyObject"), pop < 4 ? 0 : 1);
        if (pop < 4) {
            // The sign was put at its start and has flown on by 0.3 per refresh since.
            Vec3 s = t.game().tryAgain->transform().position();
            EXPECT_NEAR(s.x, kSignStart.x, 1e-4);
            EXPECT_NEAR(s.y, kSignStart.y, 1e-4);
            float flown = s.z - kSignStart.z, steps = std::round(flown / 0.3f);
            EXPECT_NEAR(flown, steps * 0.3f, 1e-4);
            EXPECT_LE(steps, 2);
            EXPECT_EQ(santa->transform().position(), hidden);
        } else {
            Vec3 s = santa->transform().position();
            EXPECT_NEAR(glm::distance(s, where), 0.0f, 1e-4);
        }
    }
}

TEST(IglooGame, SignFliesAcrossAtEveryRefresh) {
    IglooGame t;
    auto* sign = t.game().tryAgain.get();
    sign->transform().setPosition(kSignStart);
    Vec3 before = sign->transform().position();
    t.untilRefresh();
    Vec3 after = sign->transform().position();
    // Along its own -z, which the scene turns away from the camera.
    EXPECT_NEAR(glm::distance(after, before), 0.3f, 1e-4);
    EXPECT_GT(after.z, before.z);
    // Slow enough across the view to be read: its board stays on the screen
    // for well over a second.
    int refreshes = 0;
    auto board = [&] { return t.screenOf(sign->transform().position() + Vec3(0, 3.4f, 0)); };
    for (Vec2 p = board(); p.x > 0 && p.x < 1080 && p.y > 0 && p.y < 1920 && refreshes < 200; p = board()) {
        t.untilRefresh();
        ++refreshes;
    }
    EXPECT_GE(refreshes, 45);
}

TEST(IglooGame, PopsBurstAndTheFindIsShown) {
    IglooGame t;
    t.game().santahit = 4;
    GameObject* banner = t.g.find("Canvas/FoundBanner");
    EXPECT_FALSE(banner->activeInHierarchy());
    auto bursts = [] { return Objects::findAll("IglooBurst(Clone)").size(); };
    for (int pop = 1; pop <= 4; ++pop) {
        GameObject* igloo = t.igloos().front();
        Vec3 where = igloo->transform().position();
        t.tapOneRefresh(t.domeOf(igloo));
        ASSERT_EQ(t.game().hitcount, pop);
        if (pop < 4) {
            ASSERT_GE(bursts(), 1u) << pop;
            // The newest burst stands where the igloo stood.
            EXPECT_NEAR(glm::distance(Objects::findAll("IglooBurst(Clone)").back()->transform().position(), where), 0, 1e-4);
            EXPECT_FALSE(banner->activeInHierarchy());
        } else {
            auto sparkle = Objects::findAll("SantaSparkle(Clone)");
            ASSERT_EQ(sparkle.size(), 1u);
            EXPECT_NEAR(glm::distance(sparkle[0]->transform().position(), where), 0, 1e-4);
            EXPECT_TRUE(banner->activeInHierarchy());
        }
    }
    // A burst is short: gone a second later.
    t.g.frames(70);
    EXPECT_EQ(bursts(), 0u);
    EXPECT_TRUE(Objects::findAll("SantaSparkle(Clone)").empty());
}

TEST(IglooGame, HeldFingerPopsTheIglooBehind) {
    IglooGame t;
    t.game().santahit = 8;
    // A screen point where the ray meets two igloos above the snow.
    auto all = t.igloos();
    std::optional<Vec2> point;
    std::vector<GameObject*> along;
    for (float y = 600; y < 1400 && !point; y += 8)
        for (float x = 100; x < 980 && !point; x += 8) {
            auto h = sphereHits(Camera::main()->screenPointToRay({x, y}), all);
            if (h.size() >= 2) point = Vec2(x, y), along = h;
        }
    ASSERT_TRUE(point);
    Ref<GameObject> front(along[0]), behind(along[1]);
    t.g.game->input().touch(0, TouchPhase::Began, *point);
    t.untilRefresh();
    EXPECT_EQ(t.game().hitcount, 1);
    EXPECT_FALSE(front);
    EXPECT_TRUE(behind);
    // Still held: the next refreshes look through the empty place.
    for (int i = 0; i < 3; ++i) t.untilRefresh();
    EXPECT_FALSE(behind);
    EXPECT_EQ(t.game().hitcount, static_cast<int>(std::min<size_t>(along.size(), 4)));
}

TEST(IglooGame, GroundSignAndSantaAreIgnored) {
    enum Target { Ground, Sign, Santa };
    for (Target target : {Ground, Sign, Santa}) {
        IglooGame t;
        GameObject* igloo = t.igloos().front();
        Vec2 p = t.screenOf(igloo->transform().position() + Vec3(0, 0.5f, 0));
        Ray ray = Camera::main()->screenPointToRay(p);
        if (target == Ground) {
            p = t.screenOf({0, 0, -21});
        } else if (target == Sign) {
            // In front of the igloo; two refreshes move it 0.6 of its 3.2 width.
            // Its board, 3.4 above the sign's foot, across the ray.
            t.g.find("TryAgain")->transform().setPosition(ray.origin + ray.direction * 8.0f - Vec3(0, 3.4f, 0));
        } else {
            GameObject* santa = t.g.find("Santa");
            santa->transform().setPosition(ray.origin + ray.direction * 8.0f - santa->collider()->center);
        }
        t.g.frames(1);
        const char* name[] = {"Ground", "TryAgain", "Santa"};
        ASSERT_EQ(t.under(p), name[target]);
        t.g.game->input().touch(0, TouchPhase::Began, p);
        t.untilRefresh();
        t.untilRefresh();
        EXPECT_EQ(t.game().hitcount, 0) << name[target];
        EXPECT_EQ(t.igloos().size(), 9u);
        EXPECT_EQ(t.sounds("ExplodeSoundEmptyObject") + t.sounds("ChimeSoundEmptyObject"), 0);
    }
}

TEST(IglooGame, BackKeyGoesToPositionZeroAndBackControlToTheMenu) {
    {
        IglooGame t;
        ASSERT_EQ(t.g.run("key down escape\nframes 1\nkey up escape\nframes 1"), "");
        EXPECT_EQ(t.g.game->activeSceneName(), t.g.game->sceneList().front());
        EXPECT_EQ(t.g.game->activeSceneName(), "main");
    }
    {
        IglooGame t;
        ASSERT_EQ(t.g.run("tap-object BackButton\nframes 1"), "");
        EXPECT_EQ(t.g.game->activeSceneName(), "northpolemenu");
    }
}
