// A real stage drawn by our software rasteriser at the design size: at rest
// (stage 10 after its opening) and through moves and their cascades.
// Target: under 1.5 ms a frame.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "board/FruitChessBox.h"
#include "engine/headless_app.h"
#include "engine/renderer.h"
#include "frame/Common.h"
#include "stage/TestStage.h"
#include "testkit/HeadlessFlow.h"
#include "testkit/StageWorld.h"

namespace {

// Plays a stage frame by frame and times stepping and drawing together, either with the board at
// rest or with moves going on. The scheduler, the board and the renderer are all driven through
// frame(), so each timed iteration is one step followed by one whole picture. The cascade run asks
// settled() before each frame and calls move() or open() with the clock stopped.
struct DrawnStage : StageWorld {
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createSoftware(640, 1136);
    int stage;

    // The body calls the open() below, which hides the base's open(int) and reads stage, set by
    // then in the initialiser list.
    explicit DrawnStage(int id) : StageWorld("stage-draw-bench", 1), stage(id) { open(); }
    void open() {
        if (mainLayer->getChildrenCount()) mainLayer->removeAllChildren(true);
        StageWorld::open(stage);
        app().advance(4);
    }
    FruitChessBox& board() { return *G_testStage->fruitChessBox; }
    void frame() {
        app().step();
        renderer->clear({0, 0, 0, 255});
        app().director().drawScene(*renderer);
        renderer->readPixel(0, 0);  // flushes SDL's queue
    }
    bool settled() { return !board().getLockScreen(); }
    // Starts a move; false when none is left (the stage opens again).
    bool move() {
        // The last turn is never spent: with one left the caller reopens the stage instead.
        if (board().cb_remainNumberOfTurns <= 1) return false;
        auto swap = firstPlainClearingSwap(board());
        if (!swap) return false;
        dragPiece(board(), swap->first, swap->second);
        return true;
    }
};

void BM_StageFrameDrawnAtRest(benchmark::State& state) {
    DrawnStage s(10);
    for (auto _ : state) s.frame();
    state.counters["draws"] = benchmark::Counter(static_cast<double>(s.renderer->getDrawCount()),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StageFrameDrawnAtRest)->Unit(benchmark::kMillisecond);

void BM_StageFrameDrawnInCascades(benchmark::State& state) {
    DrawnStage s(10);
    std::int64_t moves = 0, idle = 0;
    for (auto _ : state) {
        // idle grows only on settled frames and is cleared after a move. The first two are just
        // drawn and the third starts the next move.
        if (s.settled() && ++idle > 2) {
            state.PauseTiming();
            if (!s.move()) s.open();
            else ++moves;
            idle = 0;
            state.ResumeTiming();
        }
        s.frame();
    }
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["draws"] = benchmark::Counter(static_cast<double>(s.renderer->getDrawCount()),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StageFrameDrawnInCascades)->Unit(benchmark::kMillisecond);

}  // namespace
