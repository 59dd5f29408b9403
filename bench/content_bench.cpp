// Rasterising the game's code-drawn pictures, each on a fresh canvas (what
// the window pays the first time it shows one; headless runs never do).
#include <benchmark/benchmark.h>

#include "GameComponents.h"
#include "engine/ContentLibrary.h"
#include "platform/Registry.h"

namespace {

void drawPicture(benchmark::State& state, const char* name) {
    hv::registerGameComponents(hv::registry());
    auto src = hv::ContentLibrary::picture(name);
    if (!src || !src->draw) {
        state.SkipWithError("no such drawn picture");
        return;
    }
    for (auto _ : state) {
        hv::Canvas c(src->width, src->height);
        src->draw(c);
        hv::Picture p;
        c.writeTo(p);
        benchmark::DoNotOptimize(p.rgba.data());
    }
}

}  // namespace

#define HV_PICTURE(name) BENCHMARK_CAPTURE(drawPicture, name, name)->Unit(benchmark::kMillisecond)
HV_PICTURE("ui-sky");
HV_PICTURE("ui-snowflake");
HV_PICTURE("ui-star");
HV_PICTURE("ui-glow");
HV_PICTURE("gift");
HV_PICTURE("tryagain");

BENCHMARK_MAIN();
