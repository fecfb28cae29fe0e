// The play screen: building a whole stage (layout, board, presentation,
// display, props bar, goal banner) and one frame of a stage at rest.

#include <benchmark/benchmark.h>

#include "engine/headless_app.h"
#include "testkit/StageWorld.h"

namespace {

void BM_StageBuild(benchmark::State& state) {
    StageWorld b("stage-bench", 3);
    for (auto _ : state) {
        b.open(static_cast<int>(state.range(0)));
        state.PauseTiming();
        b.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StageBuild)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_StageFrameAtRest(benchmark::State& state) {
    StageWorld b("stage-bench", 3);
    b.open(100);
    b.app().advance(3);
    for (auto _ : state) b.app().step();
}
BENCHMARK(BM_StageFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
