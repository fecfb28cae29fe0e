// A whole stage played headless by a greedy player (the swap that clears
// most), the clock stepping 1/60 s through every animation; CPU time per move.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "data/Stage.h"
#include "testkit/HeadlessFlow.h"

namespace {

// Loaded on the first call and kept until the program ends, so references into it stay good. That
// call comes before the timed loop, which leaves the file read out of the time.
const StageTable& shippedTable() {
    static const StageTable table = loadStageTableFile(shippedStageTablePath());
    return table;
}

int playGreedy(HeadlessStage& s) {
    int moves = 0;
    while (!s.over() && moves < 100) {
        auto scored = s.scoredMoves();
        if (scored.empty()) break;
        // Of equal scores max_element picks the first, so ties don't make the play vary.
        const auto best = std::max_element(scored.begin(), scored.end(),
                                           [](const auto& x, const auto& y) { return x.second < y.second; });
        s.play(best->first.first, best->first.second);
        ++moves;
    }
    // Reached however the loop ended, so settling counts in the time.
    s.clock.settle(15);
    return moves;
}

void BM_GreedyStage(benchmark::State& state) {
    const Stage& stage = shippedTable().at(static_cast<int>(state.range(0)));
    unsigned seed = 1;
    long moves = 0;
    for (auto _ : state) {
        HeadlessStage s(stage, seed++);
        moves += playGreedy(s);
    }
    // Inverting the rate turns moves per second into seconds per move: 50 moves in 0.1 s give
    // 0.002.
    state.counters["per_move"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_GreedyStage)->Arg(1)->Arg(12)->Arg(30)->Arg(65)->Arg(92)->Arg(126)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace
