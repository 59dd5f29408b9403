// Headless costs: whole-process start-up to the first frame of "main" and out,
// one frame of each scene, a scene switch, and committed store writes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameComponents.h"
#include "engine/Game.h"
#include "games/SantaDanceSceneManager.h"
#include "platform/Registry.h"
#include "platform/Store.h"

namespace {

std::string scratch() {
    auto d = std::filesystem::temp_directory_path() / "hv-bench";
    std::filesystem::create_directories(d);
    return d.string();
}

hv::GameOptions options() {
    hv::GameOptions o;
    o.dataDir = scratch();
    o.seed = 1;
    o.seeded = true;
    return o;
}

void StartupProcess(benchmark::State& state) {
    std::string cmd = std::string(HV_BINARY) + " --headless --data-dir " + scratch() + " > /dev/null";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("the game failed to start");
}
BENCHMARK(StartupProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameCost(benchmark::State& state, const char* scene) {
    hv::registerGameComponents(hv::registry());
    hv::Game game(options());
    game.frame(1.0 / 60);
    game.requestLoad(scene);
    game.frame(1.0 / 60);
    for (auto _ : state) game.frame(1.0 / 60);
}
BENCHMARK_CAPTURE(FrameCost, main, "main")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameCost, tree, "tree")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameCost, northpolemenu, "northpolemenu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameCost, popigloo, "popigloo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameCost, one, "one")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameCost, countdown, "countdown")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameCost, menuScene, "menuScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameCost, danceScene, "danceScene")->Unit(benchmark::kMicrosecond);

// The dance show past its warm-up: Santa dancing, the dance list up.
void DanceShowFrameCost(benchmark::State& state) {
    hv::registerGameComponents(hv::registry());
    hv::Game game(options());
    game.frame(1.0 / 60);
    game.requestLoad("danceScene");
    game.frame(1.0 / 60);
    hv::SantaDanceSceneManager::S().tapCount = 100;
    for (int i = 0; i < 60; ++i) game.frame(1.0 / 60);
    for (auto _ : state) game.frame(1.0 / 60);
}
BENCHMARK(DanceShowFrameCost)->Unit(benchmark::kMicrosecond);

void SceneSwitch(benchmark::State& state) {
    hv::registerGameComponents(hv::registry());
    hv::Game game(options());
    game.frame(1.0 / 60);
    bool flip = false;
    for (auto _ : state) {
        game.requestLoad(flip ? "main" : "northpolemenu");
        flip = !flip;
        game.frame(1.0 / 60);
    }
}
BENCHMARK(SceneSwitch)->Unit(benchmark::kMicrosecond);

void StoreWrite(benchmark::State& state) {
    hv::registerGameComponents(hv::registry());
    hv::Game game(options());
    game.frame(1.0 / 60);
    int i = 0;
    for (auto _ : state) hv::Store::setInt("TotalGifts", ++i);
}
BENCHMARK(StoreWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
