// Headless costs: whole-process start-up to the first frame of "main" and out
// (with its peak RSS), the first visit of each scene in a fresh process, one
// frame of each scene, a scene switch, and committed store writes. The
// scenes are those of the scene list (assets/scenes/order.json).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SceneList.h"
#include "GameComponents.h"
#include "engine/Game.h"
#include "games/dance/SantaDanceSceneManager.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/Time.h"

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

std::vector<std::string> scenes() { return listedScenes(); }

void StartupProcess(benchmark::State& state) {
    std::string dir = scratch();
    long peak = 0;
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
            execl(HV_BINARY, HV_BINARY, "--headless", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int st = 0;
        rusage u{};
        wait4(pid, &st, 0, &u);
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) state.SkipWithError("the game failed to start");
        peak = std::max(peak, u.ru_maxrss);
    }
    state.counters["peak_RSS_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(StartupProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first visit of a scene: from the request to the end of the frame that
// builds it, in a fresh process (nothing of it cached yet) after "main".
void FirstVisit(benchmark::State& state, std::string scene) {
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            hv::registerGameComponents(hv::registry());
            double secs = -1;
            {
                hv::Game game(options());
                game.frame(1.0 / 60);
                auto t = std::chrono::steady_clock::now();
                game.requestLoad(scene);
                game.frame(1.0 / 60);
                secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
            }
            if (write(fds[1], &secs, sizeof secs) != sizeof secs) _exit(1);
            _exit(0);
        }
        close(fds[1]);
        double secs = -1;
        ssize_t n = read(fds[0], &secs, sizeof secs);
        close(fds[0]);
        int st = 0;
        waitpid(pid, &st, 0);
        if (n != sizeof secs || secs < 0) {
            state.SkipWithError("the scene failed to load");
            return;
        }
        state.SetIterationTime(secs);
    }
}

void FrameCost(benchmark::State& state, std::string scene) {
    hv::registerGameComponents(hv::registry());
    hv::Game game(options());
    game.frame(1.0 / 60);
    game.requestLoad(scene);
    game.frame(1.0 / 60);
    for (auto _ : state) game.frame(1.0 / 60);
}

// The workshop games in play: past the startup message, with a box and gifts
// in the scene (the packing game restarts itself when a miss ends it).
void WorkshopFrameCost(benchmark::State& state, const char* scene) {
    hv::registerGameComponents(hv::registry());
    hv::Game game(options());
    game.frame(1.0 / 60);
    game.requestLoad(scene);
    for (int i = 0; i < 330; ++i) game.frame(1.0 / 60);
    for (auto _ : state) {
        if (hv::Time::timeScale() == 0) game.requestLoad(scene);
        game.frame(1.0 / 60);
    }
}
BENCHMARK_CAPTURE(WorkshopFrameCost, packingGiftsScene, "packingGiftsScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WorkshopFrameCost, wrappingGiftsScene, "wrappingGiftsScene")->Unit(benchmark::kMicrosecond);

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

int main(int argc, char** argv) {
    for (const std::string& s : scenes()) {
        benchmark::RegisterBenchmark(("FirstVisit/" + s).c_str(), FirstVisit, s)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark(("FrameCost/" + s).c_str(), FrameCost, s)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
