// The built-in offline map (drawn on a worker from the moment it is
// requested; one PNG encode) at far and near zooms, and the per-frame cost of
// the service layers with nothing to do.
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

// A kilometre from the player (Christmas Eve's last hour): the fine outlines,
// places, hints and the grid's degrees.
void BM_OfflineMapStreet(benchmark::State& state) {
    const std::string q =
        "/maps/api/staticmap?center=55.676,12.568&size=640x640&markers=icon:x/ulocation.png%7C55.676,12.568"
        "&markers=icon:x/SK.png%7C55.685,12.568&path=color:0x0000ff%7Cweight:5%7C55.676,12.568%7C55.685,12.568";
    for (auto _ : state) benchmark::DoNotOptimize(hv::answerOfflineMap(q));
}
BENCHMARK(BM_OfflineMapStreet)->Unit(benchmark::kMillisecond);

// Twelve kilometres across, over a long coast (the fine outline of Canada's mainland).
void BM_OfflineMapCoast(benchmark::State& state) {
    const std::string q =
        "/maps/api/staticmap?center=44.65,-63.57&size=640x640&zoom=12&markers=icon:x/ulocation.png%7C44.65,-63.57"
        "&markers=icon:x/SK.png%7C44.68,-63.52&path=color:0x0000ff%7Cweight:5%7C44.65,-63.57%7C44.68,-63.52";
    for (auto _ : state) benchmark::DoNotOptimize(hv::answerOfflineMap(q));
}
BENCHMARK(BM_OfflineMapCoast)->Unit(benchmark::kMillisecond);

void BM_IdleServicesFrame(benchmark::State& state) {
    hv::GameOptions o;
    o.dataDir = "/tmp/hv-bench-services";
    hv::Game game(o);
    for (auto _ : state) game.services().frame();
}
BENCHMARK(BM_IdleServicesFrame);

}  // namespace

BENCHMARK_MAIN();
