// Board finders and the initial fill, per call.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "board/CheckEliminable.h"
#include "board/FlowClock.h"
#include "board/FriuteEliminate.h"
#include "board/FruitChessBox.h"

namespace {

// A repeatable source of draws: the engine is seeded once and the distribution is made anew for
// each call, so the results depend on the seed and the order of the calls alone. Both lo and hi
// can be drawn.
class BenchRandom : public FlowRandom {
public:
    explicit BenchRandom(unsigned seed) : engine_(seed) {}
    int uniform(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

private:
    std::mt19937 engine_;
};

// Boards as the game leaves them between moves: six kinds, a few dirty
// pieces, ice, flowers and missing cells.
std::vector<CellArray> randomBoards(int count) {
    // The fixed seed gives each finder benchmark the same boards, so their times can be compared.
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> percent(0, 99), kind(1, 6);
    std::vector<CellArray> boards(static_cast<std::size_t>(count));
    for (CellArray& cells : boards) {
        for (int i = 1; i <= 64; ++i) {
            ChessCell& cell = cells[i];
            // Of 0 to 99, 0 to 2 make a block and 3 to 9 make ice, so about 3% and 7% of the
            // cells.
            const int g = percent(rng);
            if (g < 3) {
                cell.landtype[3] = Constants::TERRAIN_BLOCK;
                continue;
            }
            if (g < 10) cell.landtype[2] = Constants::TERRAIN_ICE;
            const int p = percent(rng);
            // 0 to 3 give 701, 4 to 11 give 7 to 12, and the other 88% give a plain 1 to 6.
            const int value = p < 4 ? 701 : p < 12 ? kind(rng) + 6 : kind(rng);
            // 701 is tested before ice, so a 701 on an iced cell is UNABLE_MOVE_STATUS and not
            // FREEZE_STATUS.
            const int status = value == 701 ? UNABLE_MOVE_STATUS : cell.isIced() ? FREEZE_STATUS : WAIT_STATUS;
            cell.item.cg_value = value;
            cell.item.cg_move_status = status;
        }
    }
    return boards;
}

void BM_MatchFinder(benchmark::State& state) {
    const auto boards = randomBoards(256);
    FriuteEliminate finder;
    std::size_t k = 0;
    for (auto _ : state) {
        // The mask wraps k from 255 back to board 0. It works because 256 is a power of two, so it
        // has to change together with the board count.
        benchmark::DoNotOptimize(finder.check(&boards[k++ & 255]));
    }
}
BENCHMARK(BM_MatchFinder);

void BM_MoveFinderGroups(benchmark::State& state) {
    const auto boards = randomBoards(256);
    CheckEliminable finder;
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.doCheckEliminable(&boards[k++ & 255]));
    }
}
BENCHMARK(BM_MoveFinderGroups);

void BM_BothFinders(benchmark::State& state) {
    const auto boards = randomBoards(256);
    FriuteEliminate matches;
    CheckEliminable moves;
    std::size_t k = 0;
    for (auto _ : state) {
        // k advances once per iteration, so both finders work on the same board.
        const CellArray& cells = boards[k++ & 255];
        benchmark::DoNotOptimize(matches.check(&cells));
        benchmark::DoNotOptimize(moves.doCheckEliminable(&cells));
    }
}
BENCHMARK(BM_BothFinders);

void BM_MoveFinderFlagOnly(benchmark::State& state) {
    const auto boards = randomBoards(256);
    CheckEliminable finder;
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.hasMove(boards[k++ & 255]));
    }
}
BENCHMARK(BM_MoveFinderFlagOnly);

// The whole set-up of a board whose 64 cells are drawn.
void BM_InitialFill(benchmark::State& state) {
    Stage stage;
    stage.id = 20;
    for (auto& codes : stage.level.boardState) codes = {0};
    for (int k = 1; k <= 6; ++k) stage.level.spawnableItems.push_back({k, 100, 0, std::nullopt});
    // Lives outside the loop, so each iteration draws on from where the last one stopped: the
    // boards vary, but in the same order in each run.
    BenchRandom random(5);
    for (auto _ : state) {
        // Made and destroyed inside the loop, so both are part of the measured time.
        FruitChessBox board;
        BoardInitArgs args;
        args.stageInfo = stage;
        args.stageId = 20;
        args.random = &random;
        board.initData(args);
        board.initUI({640, 1136}, nullptr);
        benchmark::DoNotOptimize(board.cb_cgArray[1].item.cg_value);
    }
}
BENCHMARK(BM_InitialFill);

}  // namespace
