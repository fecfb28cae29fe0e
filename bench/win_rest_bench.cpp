// The win screen at rest after a hero-mode win, as a window without a GPU
// draws it: each frame a step, the picture's signature and a redraw of the
// parts that changed (the border's stars beside and below the panel).
// Target: the window's whole process under 2 % of a core at about 60
// frames a second (bench/idle_cpu.sh), so well under 0.3 ms a frame here.
// Counters: the share of the picture redrawn and the number of parts.
// BM_WinScreenAtRestFrameCold makes the same frames with the caches a
// window's frame finds: cold after its sleep.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/director.h"
#include "engine/headless_app.h"
#include "engine/renderer.h"
#include "frame/Common.h"
#include "screens/GameStageScreens.h"
#include "stage/StageScreens.h"
#include "stage/TestStage.h"
#include "testkit/StageWorld.h"
#include "testkit/WinPlayer.h"

namespace {

struct WinScreenAtRest : StageWorld {
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createSoftware(640, 1136);
    bool won = false;

    WinScreenAtRest() : StageWorld("win-rest-bench", 1) {
        setStageScreens(std::make_unique<GameStageScreens>());
        open(1);
        WinPlayer player;
        for (int frame = 0; frame < 60 * 600 && !won; ++frame) {
            won = player.beforeFrame();
            app().step();
        }
        app().advance(10);  // the win screen's own animations are over
        // Drawn whole once, then a few frames that learn what the panel hides.
        for (int warm = 0; warm < 10; ++warm) {
            app().step();
            draw(warm == 0);
        }
    }
    ~WinScreenAtRest() {
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app().stepFrames(2);
        setStageScreens(nullptr);
    }
    void draw(bool whole) {
        sign();
        redraw(whole);
    }
    // Out of line, so that a profile tells the two passes apart.
    [[gnu::noinline]] void sign() { app().director().signScene(*renderer); }
    [[gnu::noinline]] void redraw(bool whole) { renderer->drawSignedPicture(whole); }
    // The share of the picture redrawn and the number of parts. Out of line,
    // so that a profiler can single out the frames (callgrind's --toggle-collect).
    [[gnu::noinline]] std::pair<double, std::size_t> frame() {
        app().step();
        draw(false);
        double share = 0;
        for (const auto& part : renderer->pictureParts())
            share += part.size.width * part.size.height / (640.0 * 1136.0);
        return {share, renderer->pictureParts().size()};
    }
};

void BM_WinScreenAtRestFrame(benchmark::State& state) {
    WinScreenAtRest s;
    if (!s.won) {
        state.SkipWithError("stage 1 was not won");
        return;
    }
    double share = 0, parts = 0;
    for (auto _ : state) {
        const auto [redrawn, count] = s.frame();
        share += redrawn;
        parts += static_cast<double>(count);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["redrawn_share"] = share / n;
    state.counters["parts"] = parts / n;
}
// A fixed run of frames, so that two builds are measured on the same frames.
BENCHMARK(BM_WinScreenAtRestFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The same frames as a window makes them, with its caches gone cold: a
// window sleeps 16 ms between frames, and in that time other work (the X
// server reading the window's pixels, other programs, on a virtual machine
// other guests) takes the caches, so that a frame there costs about twice
// the hot one. Argument 0 sleeps as the window does (its figure follows
// the machine's load, as the window's does); N writes over N MB of other
// memory instead, more than every cache holds, which empties them the same
// way on any load. Only the frame is timed.
void BM_WinScreenAtRestFrameCold(benchmark::State& state) {
    WinScreenAtRest s;
    if (!s.won) {
        state.SkipWithError("stage 1 was not won");
        return;
    }
    std::vector<std::uint64_t> other(static_cast<std::size_t>(state.range(0)) << 17);
    std::uint64_t stir = 0;
    for (auto _ : state) {
        if (other.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        for (std::size_t i = 0; i < other.size(); i += 8) other[i] += ++stir;  // a write in each cache line
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(s.frame());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(other.data());
}
BENCHMARK(BM_WinScreenAtRestFrameCold)->Arg(0)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
