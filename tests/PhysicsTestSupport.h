/*
 * Runs small physics scenes and keeps a log of the contacts that objects receive, for tests to
 * read afterwards. PhysicsGame makes the two helper components known by name, points the game at
 * the physics assets and steps it by frames or seconds. The engine's callbacks then fill the
 * recorders, which tests reach by object path.
 */
#pragma once
// Small scenes for the physics and animation tests (tests/assets/physics) and
// a component that records the contacts its object is told about.
#include <string>
#include <vector>

#include "TestGame.h"
#include "platform/Component.h"
#include "platform/Time.h"

namespace hv::test {

class ContactRecorder : public Component {
public:
    // The name is copied, so an entry stays readable after the other object is destroyed.
    struct Contact {
        bool trigger;
        std::string other;
        double time;
        bool operator==(const Contact&) const = default;
    };
    std::vector<Contact> contacts;
    bool destroyOther = false;

    void onCollisionEnter(GameObject& other) override { record(false, other); }
    void onTriggerEnter(GameObject& other) override { record(true, other); }
    // Counts entries only; leaving or staying in contact is not recorded.
    int count(bool trigger, const std::string& other) const {
        int n = 0;
        for (auto& c : contacts) n += c.trigger == trigger && c.other == other;
        return n;
    }
    static void describe(ClassBuilder<ContactRecorder>& c) { c.field("destroyOther", &ContactRecorder::destroyOther); }

private:
    void record(bool trigger, GameObject& other) {
        contacts.push_back({trigger, other.name(), Time::time()});
        // Runs inside the contact callback, after the entry is stored.
        if (destroyOther) Objects::destroy(&other);
    }
};

// Counts the operations animation events call.
class AnimEventProbe : public Component {
public:
    int hits = 0, added = 0;
    void hit() { ++hits; }
    void add(int n) { added += n; }
    static void describe(ClassBuilder<AnimEventProbe>& c) { c.op("hit", &AnimEventProbe::hit).op("add", &AnimEventProbe::add); }
};

struct PhysicsGame : TestGame {
    explicit PhysicsGame(uint32_t seed = 1) : TestGame("2026-12-23T10:00:00", seed) {
        // Tests create many games in one process, but the types are registered only once.
        static bool registered = false;
        if (!registered) {
            registry().add<ContactRecorder>("ContactRecorder", &ContactRecorder::describe);
            registry().add<AnimEventProbe>("AnimEventProbe", &AnimEventProbe::describe);
            registered = true;
        }
        opts.assetsDir = std::string(HV_TEST_ASSETS) + "/physics";
    }
    // Starts on the first scene of the list, then loads the named one.
    Game& startIn(const std::string& scene) {
        start();
        game->requestLoad(scene);
        // The requested scene loads during this frame, so objects can be looked up after it.
        frames(1);
        return *game;
    }
    ContactRecorder& recorder(const std::string& path) { return *component<ContactRecorder>(path); }
    // Assumes 60 frames a second and rounds to the nearest frame: 0.3 s is 18 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
};

}  // namespace hv::test
