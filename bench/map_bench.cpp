// The map screen on the software renderer at the design size: a frame at
// rest and a frame while the level map scrolls (targets: under 2 ms each),
// and the game's start-up from its first frame to the map drawn (target:
// under 300 ms headless).

#include <benchmark/benchmark.h>

#include "MapRun.h"
#include "engine/scroll_view.h"
#include "screens/Map.h"

namespace {

void BM_MapFrameAtRest(benchmark::State& state) {
    MapRun run;
    if (!run.openBareMap()) {
        state.SkipWithError("the map did not open");
        return;
    }
    for (auto _ : state) {
        run.app().step();
        run.draw();
    }
}
BENCHMARK(BM_MapFrameAtRest)->Unit(benchmark::kMillisecond);

void BM_MapFrameScrolling(benchmark::State& state) {
    MapRun run;
    if (!run.openBareMap()) {
        state.SkipWithError("the map did not open");
        return;
    }
    auto map = Map::existing();
    const float lowest = map->scrollView->minContainerOffset().y;
    float offset = 0, step = -37;
    for (auto _ : state) {
        // Up and down the whole map, a new stretch of scenery every frame or two.
        offset += step;
        if (offset < lowest || offset > 0) step = -step;
        map->scrollView->setContentOffset({0, offset});
        run.app().step();
        run.draw();
    }
}
BENCHMARK(BM_MapFrameScrolling)->Unit(benchmark::kMillisecond);

void BM_StartUpToMapShown(benchmark::State& state) {
    MapRun run;
    for (auto _ : state) {
        if (!run.startToMap()) {
            state.SkipWithError("the map did not open");
            return;
        }
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToMapShown)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
