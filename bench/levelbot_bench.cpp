// The level bot's plays per second on one core, by policy, over a spread of
// stages (a release build; the tool runs one play per thread).

#include <benchmark/benchmark.h>

#include "data/Stage.h"
#include "testkit/LevelBot.h"

namespace {

const StageTable& table() {
    static const StageTable t = loadStageTableFile(shippedStageTablePath());
    return t;
}

void BM_LevelBotPlay(benchmark::State& state) {
    const auto policy = static_cast<BotPolicy>(state.range(0));
    const int stages[] = {1, 12, 30, 58, 75, 92, 110, 126, 145, 160};
    unsigned seed = 1;
    long plays = 0;
    for (auto _ : state) {
        const int id = stages[plays % 10];
        benchmark::DoNotOptimize(playStage(table().at(id), policy, seed++));
        ++plays;
    }
    state.SetLabel(policyName(policy));
    state.counters["plays_per_s"] = benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LevelBotPlay)
    ->Arg(static_cast<int>(BotPolicy::Random))
    ->Arg(static_cast<int>(BotPolicy::Greedy))
    ->Arg(static_cast<int>(BotPolicy::Strong))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace
