// The longest frames of a stage in a fresh process, where every cache is
// cold: opening the stage (allowed to be long), its first drawn frames,
// the first drag and the clears that follow. Each frame is a step and a draw
// by our software rasteriser at the design size.
//
//   first_use_probe [stage]      (default 10; from a release build)
//
// Prints one line per phase with its longest frame, in wall and in this
// thread's processor time; exits 1 when a frame after the opening takes
// over 16 ms of processor time.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "board/FruitChessBox.h"
#include "engine/headless_app.h"
#include "engine/renderer.h"
#include "frame/Preload.h"
#include "stage/TestStage.h"
#include "testkit/HeadlessFlow.h"
#include "testkit/StageWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// This thread's processor time: a busy machine stretches the wall time of a
// frame, not its work.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int stage = argc > 1 ? std::atoi(argv[1]) : 10;
    auto world = std::make_unique<StageWorld>("first-use", 1);
    engine::HeadlessApp* app = &world->app();
    auto renderer = engine::Renderer::createSoftware(640, 1136);
    Preload::load();

    struct Cost {
        double wall = 0, cpu = 0;
    };
    auto frame = [&] {
        const auto start = Clock::now();
        const double cpu = threadMs();
        app->step();
        renderer->clear({0, 0, 0, 255});
        app->director().drawScene(*renderer);
        renderer->readPixel(0, 0);  // flushes SDL's queue
        return Cost{msSince(start), threadMs() - cpu};
    };
    double worstOfPlay = 0;
    auto phase = [&](const char* name, int frames, const std::function<bool()>& stop) {
        Cost worst;
        int n = 0;
        for (; n < frames && !(stop && n > 2 && stop()); ++n) {
            const Cost c = frame();
            worst.wall = std::max(worst.wall, c.wall);
            worst.cpu = std::max(worst.cpu, c.cpu);
        }
        std::printf("%-28s %4d frames, longest %6.1f ms (processor %6.1f ms)\n", name, n, worst.wall, worst.cpu);
        std::fflush(stdout);
        worstOfPlay = std::max(worstOfPlay, worst.cpu);
    };

    auto start = Clock::now();
    world->open(stage);
    std::printf("%-28s             %6.1f ms\n", "opening the stage", msSince(start));
    std::fflush(stdout);
    phase("first frames", 240, {});
    FruitChessBox& board = *G_testStage->fruitChessBox;
    for (int move = 1; move <= 3; ++move) {
        auto swap = firstPlainClearingSwap(board);
        if (!swap) break;
        dragPiece(board, swap->first, swap->second);
        const std::string name = "move " + std::to_string(move) + " and its clears";
        phase(name.c_str(), 600, [&] { return !board.getLockScreen(); });
        phase("  settling", 30, {});
    }

    world.reset();
    std::printf("longest frame of play: %.1f ms of processor time (target: under 16)\n", worstOfPlay);
    return worstOfPlay < 16 ? 0 : 1;
}
