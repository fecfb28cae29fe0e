// Reading a layout file into nodes: the kept parsed document against a
// first read (file read and JSON parse, as every read cost before layouts
// were kept). Effects of a move read theirs once per effect.

#include <benchmark/benchmark.h>

#include "engine/headless_app.h"
#include "engine/layout.h"
#include "testkit/GameWorld.h"

namespace {

const char* const kFiles[] = {"shanguang", "combo_animoation_2", "MainScene"};

struct LayoutBench {
    engine::HeadlessApp app;
    LayoutBench() { loadStartUpAtlases(); }
};

void read(benchmark::State& state, bool kept) {
    LayoutBench b;
    const char* file = kFiles[state.range(0)];
    state.SetLabel(file);
    engine::LayoutReader reader;
    for (auto _ : state) {
        if (!kept) engine::LayoutReader::forgetParsedFiles();
        engine::LayoutDocument doc = reader.readFile(file);
        benchmark::DoNotOptimize(doc.root.get());
    }
}

void BM_LayoutReadKept(benchmark::State& state) { read(state, true); }
void BM_LayoutReadFirst(benchmark::State& state) { read(state, false); }
BENCHMARK(BM_LayoutReadKept)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutReadFirst)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
