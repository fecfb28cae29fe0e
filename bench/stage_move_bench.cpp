// One move, from the drag until the board has settled: through the play
// screen with its presentation and effects (headless, frames of 1/60 s, no
// drawing), and through the board and flow alone. Both open the stage with
// the same seed and draw from copies of one sequence, so the same swaps make
// the same moves on the same boards; the swaps are chosen beforehand, out of
// the timing. The ratio of the two per_move figures is what the play screen
// adds to a move. Target: at most 2. The figures are the game thread's time.
//
// To profile the moves alone: valgrind --tool=callgrind --toggle-collect='*playScript*'

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "board/FruitChessBox.h"
#include "data/StageDataPlayer.h"
#include "engine/headless_app.h"
#include "engine/random.h"
#include "frame/Common.h"
#include "frame/SaveWriter.h"
#include "stage/TestStage.h"
#include "testkit/HeadlessFlow.h"
#include "testkit/StageWorld.h"

namespace {

constexpr unsigned kOpenSeed = 3;
constexpr unsigned kDrawSeed = 11;
constexpr int kMoves = 8;

using Script = std::vector<std::pair<int, int>>;

std::unique_ptr<HeadlessStage> openHeadless(const Stage& stage, SeededFlowRandom& draws) {
    auto headless = std::make_unique<HeadlessStage>(stage, kOpenSeed);
    headless->board.random = &draws;
    return headless;
}

// The first plain clearing swap of each move, played headless.
Script scriptFor(const Stage& stage) {
    SeededFlowRandom draws(kDrawSeed);
    auto headless = openHeadless(stage, draws);
    Script script;
    while (script.size() < kMoves && !headless->over()) {
        const auto swap = firstPlainClearingSwap(headless->board);
        if (!swap) break;
        headless->play(swap->first, swap->second);
        script.push_back(*swap);
    }
    return script;
}

// Plays the script; false when a swap spent no move (the boards differ).
template <typename Play>
[[gnu::noinline]] bool playScript(FruitChessBox& board, const Script& script, Play&& play) {
    for (const auto& [a, b] : script) {
        const int before = board.cb_remainNumberOfTurns;
        play(a, b);
        if (board.cb_remainNumberOfTurns != before - 1) return false;
    }
    return true;
}

void setPerMove(benchmark::State& state, const Script& script) {
    const auto moves = static_cast<double>(script.size()) * static_cast<double>(state.iterations());
    state.counters["per_move"] = benchmark::Counter(moves, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["moves"] = static_cast<double>(script.size());
}

void BM_MoveOnPlayScreen(benchmark::State& state) {
    StageWorld world("stage-move-bench", kOpenSeed);
    // As in the game, the move's save is written by the writer thread.
    SaveWriter::setBackground(true);
    const int stageId = static_cast<int>(state.range(0));
    const Script script = scriptFor(*StageDataPlayer::instance().stageInfoForId(stageId));
    for (auto _ : state) {
        state.PauseTiming();
        engine::random().setSeed(kOpenSeed);
        world.open(stageId);
        world.app().advance(2.6f);  // the goal banner closes
        SeededFlowRandom draws(kDrawSeed);
        TestStage& screen = *G_testStage;
        FruitChessBox& board = *screen.fruitChessBox;
        board.random = &draws;
        state.ResumeTiming();

        const bool same = playScript(board, script, [&](int a, int b) {
            dragPiece(board, a, b);
            for (int t = 0; t < 60 && !board.getLockScreen(); ++t) world.app().step();
            for (int t = 0; t < 30 * 60; ++t) {
                if (board.cb_turnOnceRound && !board.getLockScreen() && screen.boardFlow->view.jetsInFlight() == 0)
                    break;
                world.app().step();
            }
        });

        state.PauseTiming();
        world.close();
        if (!same) state.SkipWithError("the play screen's board left the headless one");
        state.ResumeTiming();
    }
    SaveWriter::setBackground(false);
    setPerMove(state, script);
}

void BM_MoveBoardAndFlow(benchmark::State& state) {
    StageWorld world("stage-move-bench", kOpenSeed);  // the level records
    const Stage stage = *StageDataPlayer::instance().stageInfoForId(static_cast<int>(state.range(0)));
    const Script script = scriptFor(stage);
    for (auto _ : state) {
        state.PauseTiming();
        SeededFlowRandom draws(kDrawSeed);
        auto headless = openHeadless(stage, draws);
        state.ResumeTiming();

        playScript(headless->board, script, [&](int a, int b) { headless->play(a, b); });

        state.PauseTiming();
        headless.reset();
        state.ResumeTiming();
    }
    setPerMove(state, script);
}

BENCHMARK(BM_MoveOnPlayScreen)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveBoardAndFlow)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
