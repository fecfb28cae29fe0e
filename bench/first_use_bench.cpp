// First use as a fresh process meets it, decoding and layout reads included:
// start-up to the first drawn map frame, the tap on Play of a standing level
// start to the first drawn stage frame, and a scroll onto every tile of the
// level map. Frames are paced at 60 a second, so what the game does ahead on
// other threads during its waits (the splash, a standing level start) has
// the time it has in a real run.
//
// Each benchmark's time is its longest frame (target: under 16 ms); the
// counters give the frame that first shows the new screen and the game
// thread's whole work over the span.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "MapRun.h"
#include "engine/file_utils.h"
#include "engine/image_file.h"
#include "engine/scroll_view.h"
#include "frame/ScreenProbe.h"
#include "screens/Map.h"
#include "screens/MissionStartLayer.h"
#include "stage/TestStage.h"
#include "testkit/OnScreen.h"

namespace {

// The longest frame, the last one and the sum, over a span of frames.
struct Span {
    double longest = 0, last = 0, busy = 0;
    int frames = 0;
    void add(double ms) {
        longest = std::max(longest, ms);
        last = ms;
        busy += ms;
        ++frames;
    }
    // The iteration's time, and its share of the counters' means.
    void report(benchmark::State& state, const char* lastName) const {
        state.SetIterationTime(longest / 1000);
        add(state, lastName, last);
        add(state, "busy_ms", busy);
        add(state, "mean_ms", busy / std::max(1, frames));
    }
    static void add(benchmark::State& state, const char* name, double value) {
        auto it = state.counters.try_emplace(name, 0, benchmark::Counter::kAvgIterations).first;
        it->second.value += value;
    }
};

// A fresh process's paced frames from the entry until the map is drawn;
// false, the benchmark skipped, when it is not.
bool coldStartToMap(MapRun& run, benchmark::State& state, Span& span) {
    run.resetCold();
    GF_main();
    for (int frame = 0; frame < 60; ++frame) {
        span.add(run.pacedFrame());
        if (run.mapShown()) return true;
    }
    state.SkipWithError("the map did not open");
    return false;
}

void standFor(MapRun& run, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) run.pacedFrame();
}

void BM_StartUpToFirstMapFrame(benchmark::State& state) {
    MapRun run;
    for (auto _ : state) {
        Span span;
        if (!coldStartToMap(run, state, span)) return;
        span.report(state, "map_frame_ms");
    }
}
BENCHMARK(BM_StartUpToFirstMapFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void BM_LevelStartToFirstStageFrame(benchmark::State& state) {
    MapRun run;
    for (auto _ : state) {
        Span startUp;
        if (!coldStartToMap(run, state, startUp)) return;
        // A new player's first entry opens the level start of stage 1.
        standFor(run, 1.5);
        auto dialog = onScreen<MissionStartLayer>();
        const auto play = dialog ? ScreenProbe::outletCentre(*dialog, "_tBtn_play") : std::nullopt;
        if (!play) {
            state.SkipWithError("no level start");
            return;
        }
        Span span;
        run.app().touchDown(*play);
        span.add(run.pacedFrame());
        run.app().touchUp(*play);
        span.add(run.pacedFrame());
        if (!G_testStage) {
            state.SkipWithError("Play opened no stage");
            return;
        }
        span.report(state, "stage_frame_ms");
        state.PauseTiming();
        if (mainLayer) mainLayer->removeAllChildren(true);
        G_testStage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelStartToFirstStageFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_FirstScrollOntoEveryTile(benchmark::State& state) {
    MapRun run;
    for (auto _ : state) {
        Span startUp;
        if (!coldStartToMap(run, state, startUp)) return;
        if (auto dialog = ScreenProbe::topDialogLayer()) dialog->removeOwnLayer();
        standFor(run, 1);
        engine::ScrollView& view = *Map::existing()->scrollView;
        const float top = view.minContainerOffset().y;
        // A quick swipe's speed, the whole map from the bottom to the top.
        Span span;
        for (float y = view.getContentOffset().y; y > top;) {
            y = std::max(top, y - 60);
            view.setContentOffset({0, y});
            span.add(run.pacedFrame());
        }
        span.report(state, "last_frame_ms");
    }
}
BENCHMARK(BM_FirstScrollOntoEveryTile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// One image file to what our rasteriser draws from, on the calling thread:
// what a decode ahead costs its worker.
void BM_DecodeImageFile(benchmark::State& state, const char* name) {
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(name);
    int w = 0, h = 0;
    if (!engine::readImageSize(path, w, h)) {
        state.SkipWithError("no such image");
        return;
    }
    for (auto _ : state) {
        auto pixels = engine::decodeImageFile(path, w, h, {.premultiplied = true});
        benchmark::DoNotOptimize(pixels.premultiplied);
    }
}
BENCHMARK_CAPTURE(BM_DecodeImageFile, ui_atlas, "ui.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeImageFile, map_tile, "map_tile_00.jpg")->Unit(benchmark::kMillisecond);

}  // namespace
