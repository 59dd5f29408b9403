// Rigid bodies, colliders, contact callbacks and ray casts on small scenes
// (tests/assets/physics).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "PhysicsTestSupport.h"
#include "engine/Game.h"
#include "engine/PhysicsWorld.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Time.h"

using namespace hv;
using hv::test::PhysicsGame;

namespace {

Vec3 pos(PhysicsGame& g, const std::string& path) { return g.find(path)->transform().position(); }

}  // namespace

TEST(Physics, FallingBodyHitsCatcherOnceAfterPassingTheTrigger) {
    PhysicsGame g;
    g.startIn("drop");
    g.seconds(3);
    auto& catcher = g.recorder("Catcher");
    auto& gift = g.recorder("Gift");
    auto& zone = g.recorder("Zone");
    // Falling 3 units to rest on the catcher's top takes sqrt(2 * 3 / 9.81) s.
    ASSERT_EQ(catcher.contacts.size(), 1u);
    EXPECT_FALSE(catcher.contacts[0].trigger);
    EXPECT_EQ(catcher.contacts[0].other, "Gift");
    EXPECT_NEAR(catcher.contacts[0].time - 1.0 / 60, 0.78, 0.06);
    EXPECT_EQ(gift.count(false, "Catcher"), 1);
    // The trigger zone is passed through, reported once to both sides.
    EXPECT_EQ(zone.contacts.size(), 1u);
    EXPECT_EQ(zone.count(true, "Gift"), 1);
    EXPECT_EQ(gift.count(true, "Zone"), 1);
    EXPECT_EQ(gift.contacts.size(), 2u);
    Vec3 p = pos(g, "Gift");
    EXPECT_NEAR(p.y, 1.0f, 0.05f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    // Two static colliders never report each other.
    EXPECT_TRUE(g.recorder("Floor").contacts.empty());
}

TEST(Physics, ObjectsMovedByTransformKeepTheirCollidersInStep) {
    PhysicsGame g;
    g.startIn("drop");
    GameObject* slider = g.find("Slider");
    auto& zone = g.recorder("Zone");
    g.frames(2);
    slider->transform().setPosition({0.75f, 2.5f, 0.75f});
    g.frames(3);
    EXPECT_EQ(zone.count(true, "Slider"), 1);
    EXPECT_EQ(g.recorder("Slider").count(true, "Zone"), 1);
    g.frames(10);
    EXPECT_EQ(zone.count(true, "Slider"), 1) << "staying inside is not a new entry";
    // Out and back in again: a second entry.
    slider->transform().setPosition({10, 2.5f, 0});
    g.frames(3);
    slider->transform().setPosition({-0.75f, 2.5f, -0.75f});
    g.frames(3);
    EXPECT_EQ(zone.count(true, "Slider"), 2);
    // Hidden and shown again counts as leaving and coming back.
    slider->setActive(false);
    g.frames(3);
    slider->setActive(true);
    g.frames(3);
    EXPECT_EQ(zone.count(true, "Slider"), 3);
    // A moved parent carries a child's collider (the hook carries the sack).
    GameObject* hook = g.find("Hook");
    hook->transform().setPosition({0, 2.5f, 0});
    g.frames(3);
    EXPECT_EQ(zone.count(true, "Sack"), 1);
}

TEST(Physics, BodyAddedAtRunTimeCollidesWithPlainColliders) {
    PhysicsGame g;
    g.startIn("drop");
    GameObject* slider = g.find("Slider");
    slider->addRigidbody().isKinematic = true;
    g.frames(2);
    // Moved by code into the catcher: a kinematic body reports plain colliders.
    slider->transform().setPosition({1.9f, 0.6f, 0});
    g.frames(3);
    EXPECT_EQ(g.recorder("Catcher").count(false, "Slider"), 1);
    EXPECT_EQ(g.recorder("Slider").count(false, "Catcher"), 1);
    EXPECT_EQ(slider->transform().position(), Vec3(1.9f, 0.6f, 0)) << "nothing pushes a kinematic body";
    // Made a simulated body, it falls off the catcher's edge.
    slider->rigidbody()->isKinematic = false;
    slider->transform().setPosition({3, 3, 0});
    g.seconds(1);
    EXPECT_LT(slider->transform().position().y, -1.0f);
}

TEST(Physics, AnimatedKinematicBodyEntersTriggerOnce) {
    PhysicsGame g;
    g.startIn("anim");
    g.seconds(1.5);
    auto& zone = g.recorder("Zone");
    ASSERT_EQ(zone.contacts.size(), 1u);
    EXPECT_EQ(zone.contacts[0].other, "Box");
    // The box reaches the zone's near face (z 5.5 + 0.5) about 0.4 s into its clip.
    EXPECT_NEAR(zone.contacts[0].time, 0.42, 0.06);
}

TEST(Physics, RayThroughScreenPointHitsWhatIsDrawnThere) {
    PhysicsGame g;
    g.startIn("drop");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    struct Case {
        Vec3 world;
        const char* expected;  // null: nothing there
    } cases[] = {
        {{0, 0, -2}, "Catcher"},                                  // front face of the catcher
        {{1.2f, -0.4f, -2}, "Catcher"}, {{0, 2.5f, -1}, "Zone"},  // triggers are hit too
        {{-10, 8, 0}, "Sack"},          {{0, 3.95f, 0}, "Gift"}, {{5, 2, 0}, nullptr},
    };
    for (auto& c : cases) {
        Vec3 sp = cam->worldToScreenPoint(c.world);
        Ray ray = cam->screenPointToRay({sp.x, sp.y});
        RaycastHit hit;
        bool any = Physics::raycast(ray, hit);
        if (!c.expected) {
            EXPECT_FALSE(any) << "at " << c.world.x << "," << c.world.y << " hit " << (hit.object ? hit.object->name() : "");
            continue;
        }
        ASSERT_TRUE(any) << c.expected;
        EXPECT_EQ(hit.object->name(), c.expected);
        EXPECT_NEAR(hit.distance, glm::length(hit.point - ray.origin), 1e-3f);
        EXPECT_LE(hit.distance, glm::length(c.world - ray.origin) + 1e-3f);
    }
    // Behind the gift the catcher lies on the same ray; the closest hit wins
    // and the full list is ordered by distance.
    Vec3 sp = cam->worldToScreenPoint({0, 0.7f, 0});
    Ray ray = cam->screenPointToRay({sp.x, sp.y});
    g.find("Gift")->transform().setPosition({0, 1, 0});
    auto all = Physics::raycastAll(ray);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].object->name(), "Gift");
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_LE(all[i - 1].distance, all[i].distance);
    }
    // A limited ray stops short.
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(ray, hit, 2.0f));
}

TEST(Physics, RayFindsObjectsMovedWhileTimeStandsStill) {
    PhysicsGame g;
    g.startIn("drop");
    g.game->setTimeScale(0);
    g.find("Slider")->transform().setPosition({3, 3, 0});
    Camera* cam = Camera::main();
    Vec3 sp = cam->worldToScreenPoint({3, 3, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(cam->screenPointToRay({sp.x, sp.y}), hit));
    EXPECT_EQ(hit.object->name(), "Slider");
}

TEST(Physics, TimeScaleZeroFreezesBodies) {
    PhysicsGame g;
    g.startIn("drop");
    g.seconds(0.3);
    Vec3 before = pos(g, "Gift");
    Vec3 v = g.find("Gift")->rigidbody()->velocity();
    EXPECT_LT(v.y, -2.0f);
    g.game->setTimeScale(0);
    g.seconds(1);
    EXPECT_EQ(pos(g, "Gift"), before);
    EXPECT_EQ(g.find("Gift")->rigidbody()->velocity(), v);
    g.game->setTimeScale(1);
    g.frames(3);
    EXPECT_LT(pos(g, "Gift").y, before.y);
}

TEST(Physics, SameSeedSameInputsSamePositions) {
    auto run = [](std::vector<Vec3>& out, std::vector<std::string>& trace) {
        PhysicsGame g;
        g.startIn("pile");
        g.seconds(4);
        for (const char* n : {"Box1", "Box2", "Box3", "Ball1", "Pill1", "Box4"}) {
            out.push_back(pos(g, n));
            Vec3 e = g.find(n)->transform().eulerAngles();
            out.push_back(e);
        }
        g.game->forEachObject([&](GameObject& o) { trace.push_back(o.name() + " " + std::to_string(o.transform().position().y)); });
    };
    std::vector<Vec3> a, b;
    std::vector<std::string> ca, cb;  // every object's height, as text
    run(a, ca);
    run(b, cb);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
    EXPECT_EQ(ca, cb);
    // The pile did tumble: nothing is left floating where it started.
    for (size_t i = 0; i < a.size(); i += 2) {
        EXPECT_LT(a[i].y, 3.5f);
    }
}

TEST(Physics, TwoProcessesWithTheSameSeedAgree) {
    auto run = [] {
        std::string dir = test::freshDir();
        {
            std::ofstream f(dir + "/s.txt");
            f << "load pile\nseconds 3\ndump\n";
        }
        std::string cmd = std::string(HV_BINARY) + " --headless --seed 7 --clock 2026-12-23T10:00:00 --assets " + HV_TEST_ASSETS +
                          "/physics --data-dir " + dir + " --script " + dir + "/s.txt 2>/dev/null";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        if (p) pclose(p);
        auto j = nlohmann::json::parse(out.substr(out.find('{')), nullptr, false);
        nlohmann::json poses = nlohmann::json::array();
        if (j.is_object())
            for (auto& o : j["objects"]) poses.push_back({o["name"], o["position"], o["rotation"]});
        return poses;
    };
    auto a = run();
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a, run());
    EXPECT_LT(a[6][1][1].get<float>(), 4.0f) << "the top box fell";
}

TEST(Physics, DestroyingABodyMidContactIsSafe) {
    PhysicsGame g;
    g.startIn("drop");
    // The catcher destroys what lands on it, inside its own callback.
    g.recorder("Catcher").destroyOther = true;
    g.seconds(1.5);
    EXPECT_EQ(g.find("Gift"), nullptr);
    EXPECT_EQ(g.recorder("Catcher").count(false, "Gift"), 1);
    g.seconds(0.5);

    // A body resting on a catcher that is destroyed falls on.
    PhysicsGame h;
    h.startIn("drop");
    h.seconds(2);
    EXPECT_NEAR(pos(h, "Gift").y, 1.0f, 0.05f);
    Objects::destroy(h.find("Catcher"), 0.5f);
    h.seconds(0.4);
    EXPECT_NE(h.find("Catcher"), nullptr);
    h.seconds(0.6);
    EXPECT_EQ(h.find("Catcher"), nullptr);
    EXPECT_LT(pos(h, "Gift").y, 0.5f);
    // Destroying both sides of a fresh contact in one frame.
    Objects::destroy(h.find("Gift"));
    Objects::destroy(h.find("Zone"));
    h.seconds(0.5);
    EXPECT_EQ(h.find("Gift"), nullptr);
}

TEST(Physics, GravitySwitchedOnAndDetachedChildFalls) {
    PhysicsGame g;
    g.startIn("drop");
    GameObject* hook = g.find("Hook");
    GameObject* sack = g.find("Hook/Sack");
    g.seconds(1);
    EXPECT_NEAR(sack->transform().position().y, 8.0f, 1e-4f) << "no gravity: it hangs";
    hook->transform().setPosition({-10, 6, 0});
    g.frames(2);
    EXPECT_NEAR(sack->transform().position().y, 6.0f, 1e-4f) << "it moves with the hook";
    sack->rigidbody()->setUseGravity(true);
    hook->transform().detachChildren();
    EXPECT_EQ(sack->parent(), nullptr);
    g.seconds(3);
    ASSERT_NE(sack->rigidbody()->body, nullptr);
    // Scaled by 2, the capsule is 2 long and 0.5 thick: it comes to rest on
    // the floor (top at -0.5), upright or lying.
    float y = sack->transform().position().y;
    EXPECT_LT(y, 0.6f);
    EXPECT_GT(y, -0.1f);
    EXPECT_EQ(g.recorder("Floor").count(false, "Sack"), 1);
}

TEST(Physics, ForcesAndVelocityReset) {
    struct Case {
        ForceMode mode;
        Vec3 applied;
        float expectedVz;  // after one step, mass 2
        bool beforeBodyExists;
    } cases[] = {
        {ForceMode::Force, {0, 0, 100}, 1.0f, false},        // 100 / 2 * 0.02
        {ForceMode::Acceleration, {0, 0, 50}, 1.0f, false},  // 50 * 0.02
        {ForceMode::Impulse, {0, 0, 2}, 1.0f, false},        // 2 / 2
        {ForceMode::VelocityChange, {0, 0, 1}, 1.0f, false}, {ForceMode::Force, {0, 0, 100}, 1.0f, true},
        {ForceMode::Impulse, {0, 0, 2}, 1.0f, true},
    };
    for (auto& c : cases) {
        PhysicsGame g;
        g.startIn("drop");
        g.game->setTimeScale(0);
        auto obj = std::make_unique<GameObject>("Ball");
        obj->transform().setPosition({20, 20, 20});
        obj->addCollider().shape = ColliderShape::Sphere;
        Rigidbody& rb = obj->addRigidbody();
        rb.mass = 2;
        rb.setUseGravity(false);
        GameObject* ball = obj.get();
        g.game->addRoot(std::move(obj));
        if (!c.beforeBodyExists) {
            g.game->physics().sync(*g.game);
            ASSERT_NE(rb.body, nullptr);
        }
        rb.addForce(c.applied, c.mode);
        g.game->setTimeScale(1);
        // Exactly one fixed step: 0.02 s of game time.
        g.game->frame(0.02);
        EXPECT_NEAR(rb.velocity().z, c.expectedVz, 1e-4f) << static_cast<int>(c.mode) << " " << c.beforeBodyExists;
        // A continuous force acts for one step only.
        g.game->frame(0.02);
        EXPECT_NEAR(rb.velocity().z, c.expectedVz, 1e-4f);
        EXPECT_NEAR(ball->transform().position().z, 20 + 2 * 0.02f * c.expectedVz, 1e-3f);
        // Velocity and spin reset, and a teleport back.
        rb.setAngularVelocity({0, 5, 0});
        g.game->frame(0.02);
        EXPECT_NE(ball->transform().eulerAngles(), Vec3(0));
        rb.setVelocity(Vec3(0));
        rb.setAngularVelocity(Vec3(0));
        ball->transform().setPosition({20, 20, 20});
        ball->transform().setRotation(Quat(1, 0, 0, 0));
        g.game->frame(0.02);
        EXPECT_EQ(ball->transform().position(), Vec3(20, 20, 20));
        EXPECT_EQ(rb.velocity(), Vec3(0));
    }
}

TEST(Physics, DragSlowsABodyExponentially) {
    PhysicsGame g;
    g.startIn("drop");
    auto obj = std::make_unique<GameObject>("Puck");
    obj->transform().setPosition({-30, 30, 0});
    obj->addCollider();
    Rigidbody& rb = obj->addRigidbody();
    rb.setUseGravity(false);
    rb.drag = 1;
    rb.setVelocity({10, 0, 0});
    g.game->addRoot(std::move(obj));
    g.seconds(1);
    EXPECT_NEAR(rb.velocity().x, 10 * std::exp(-1.0f), 0.2f);
}
