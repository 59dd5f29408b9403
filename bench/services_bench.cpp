// The built-in offline map (drawn on the main loop when its request is
// polled) and the per-frame cost of the service layers with nothing to do.
#include <benchmark/benchmark.h>

#include "engine/Game.h"
#include "engine/http/OfflineMap.h"
#include "engine/services/Services.h"

namespace {

void BM_OfflineMapEurope(benchmark::State& state) {
    const std::string q =
        "/maps/api/staticmap?center=48.85,2.35&size=640x640&markers=icon:x/ulocation.png%7C48.85,2.35"
        "&markers=icon:x/SK.png%7C40.85,8.35&path=color:0x0000ff%7Cweight:5%7C48.85,2.35%7C40.85,8.35";
    for (auto _ : state) benchmark::DoNotOptimize(hv::answerOfflineMap(q));
}
BENCHMARK(BM_OfflineMapEurope)->Unit(benchmark::kMillisecond);

void BM_OfflineMapWholeWorld(benchmark::State& state) {
    const std::string q =
        "/maps/api/staticmap?center=35.6,139.7&size=640x640&markers=icon:x/ulocation.png%7C35.6,139.7"
        "&markers=icon:x/SK.png%7C-100.5,300.2&path=color:0x0000ff%7Cweight:5%7C35.6,139.7%7C-100.5,300.2";
    for (auto _ : state) benchmark::DoNotOptimize(hv::answerOfflineMap(q));
}
BENCHMARK(BM_OfflineMapWholeWorld)->Unit(benchmark::kMillisecond);

void BM_IdleServicesFrame(benchmark::State& state) {
    hv::GameOptions o;
    o.dataDir = "/tmp/hv-bench-services";
    hv::Game game(o);
    for (auto _ : state) game.services().frame();
}
BENCHMARK(BM_IdleServicesFrame);

}  // namespace

BENCHMARK_MAIN();
