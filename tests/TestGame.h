#pragma once
// A running game in a fresh data folder, driven by frames and script lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backend/headless/CommandLine.h"
#include "backend/headless/ScriptRunner.h"
#include "GameComponents.h"
#include "engine/Dump.h"
#include "engine/Game.h"
#include "platform/Registry.h"

namespace hv::test {

// The folders a test process made go when it ends, so that runs do not pile
// up in the temp folder; HV_KEEP_TEST_DIRS=1 keeps them to look at.
struct FreshDirs {
    std::vector<std::filesystem::path> made;
    pid_t owner = ::getpid();
    ~FreshDirs() {
        if (::getpid() != owner || std::getenv("HV_KEEP_TEST_DIRS")) return;  // a forked child's exit
        std::error_code ec;
        for (auto& p : made) std::filesystem::remove_all(p, ec);
    }
};

inline std::string freshDir() {
    static FreshDirs dirs;
    static int n = 0;
    auto base = std::filesystem::temp_directory_path() / ("hv-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    dirs.made.push_back(base);
    return base.string();
}

struct TestGame {
    GameOptions opts;
    std::unique_ptr<Game> game;
    std::ostringstream out;
    std::unique_ptr<ScriptRunner> runner;

    // clock "2026-12-23T10:00:00" style; empty keeps the default.
    explicit TestGame(const std::string& clock = "2026-12-23T10:00:00", uint32_t seed = 1, std::string dataDir = "") {
        registerGameComponents(registry());
        opts.dataDir = dataDir.empty() ? freshDir() : dataDir;
        opts.seed = seed;
        opts.seeded = true;
        if (!clock.empty()) {
            LocalTime t;
            parseClock(clock, t);
            opts.clock = t;
        }
    }
    Game& start() {
        game = std::make_unique<Game>(opts);
        runner = std::make_unique<ScriptRunner>(*game, out);
        game->frame(1.0 / 60.0);
        return *game;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->frame(1.0 / 60.0);
    }
    // Runs script lines; returns the first error, or empty.
    std::string run(const std::string& script) {
        std::istringstream in(script);
        return runner->run(in, "test");
    }
    nlohmann::json dump() { return dumpState(*game); }
    // Loads a scene that should be refused; returns the loader's message, or
    // empty when it loaded.
    std::string loadError(const std::string& scene) {
        game->requestLoad(scene);
        try {
            frames(1);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "";
    }
    GameObject* find(const std::string& path) { return game->findAnyByPath(path); }
    template <class T>
    T* component(const std::string& path) {
        auto* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace hv::test
