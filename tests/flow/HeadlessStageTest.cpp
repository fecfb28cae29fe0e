// The headless stage that tools and the benchmark play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "data/Stage.h"
#include "testkit/HeadlessFlow.h"

namespace {

TEST(HeadlessStage, GreedyPlayReachesTheStageEndWithEveryMoveSpentOrTheGoalsMet) {
    const StageTable table = loadStageTableFile(shippedStageTablePath());
    for (int id : {1, 30, 126}) {
        HeadlessStage s(table.at(id), 5);
        int moves = 0;
        while (!s.over() && moves < 100) {
            auto scored = s.scoredMoves();
            ASSERT_FALSE(scored.empty()) << "stage " << id;
            const auto best = std::max_element(scored.begin(), scored.end(),
                                               [](const auto& x, const auto& y) { return x.second < y.second; });
            s.play(best->first.first, best->first.second);
            ++moves;
        }
        s.clock.settle(15);
        EXPECT_TRUE(s.flow->settled) << "stage " << id;
        EXPECT_NE(s.ports.won, s.ports.lost) << "stage " << id;
        EXPECT_LE(moves, table.at(id).level.numberOfTurns);
    }
}

}  // namespace

namespace {

// Refills of a single kind match again after every drop; the turn must still end.
TEST(HeadlessStage, ACascadeThatWouldNeverEndIsCutAndTheTurnSettles) {
    const StageTable table = loadStageTableFile(shippedStageTablePath());
    Stage stage = table.at(1);
    stage.level.spawnableItems = {{1, 100, 0, std::nullopt}};
    for (CellCodes& cell : stage.level.boardState)
        if (cell != CellCodes{504}) cell = {0};
    HeadlessStage s(stage, 3);
    const int before = s.board.cb_remainNumberOfTurns;
    auto scored = s.scoredMoves();
    ASSERT_FALSE(scored.empty());
    s.play(scored.front().first.first, scored.front().first.second);
    s.clock.settle(900);
    EXPECT_TRUE(s.board.cb_turnOnceRound) << "the turn is still clearing";
    EXPECT_EQ(s.board.cb_remainNumberOfTurns, before - 1);
    EXPECT_FALSE(s.board.getLockScreen());
}

}  // namespace

namespace {

// Seen by a bot as "a swap that spends no move" on egg-heavy stages: a bomb
// left by a dead-board shuffle among eggs and dirty pieces has nothing to
// blast, so its swap goes back and, as every reversed swap, spends nothing.
TEST(HeadlessStage, ABombWithNoCleanPieceAroundGoesBackWithoutSpendingAMove) {
    const StageTable table = loadStageTableFile(shippedStageTablePath());
    HeadlessStage s(table.at(156), 6271);
    std::mt19937 bot(6271);
    auto cleanAround = [&](int cell) {
        for (int d : {-9, -8, -7, -1, 1, 7, 8, 9}) {
            const int n = cell + d;
            if (n < 1 || n > 64 || std::abs((n - 1) % 8 - (cell - 1) % 8) > 1) continue;
            if (isCleanFruitCode(s.board.cb_cgArray[n].item.cg_value)) return true;
        }
        return false;
    };
    for (int moves = 0; moves < 60 && !s.over(); ++moves) {
        const auto scored = s.scoredMoves();
        ASSERT_FALSE(scored.empty());
        const auto [a, b] = scored[bot() % scored.size()].first;
        const int bomb = s.board.cb_cgArray[a].item.cg_value == Constants::colorfulFruit ? a
                         : s.board.cb_cgArray[b].item.cg_value == Constants::colorfulFruit ? b
                                                                                            : 0;
        // The bomb blasts where the swap puts it.
        const int blastAt = bomb == a ? b : a;
        const bool idleBomb = bomb != 0 && !cleanAround(blastAt);
        const int before = s.board.cb_remainNumberOfTurns;
        const int va = s.board.cb_cgArray[a].item.cg_value, vb = s.board.cb_cgArray[b].item.cg_value;
        s.play(a, b);
        if (!idleBomb) continue;
        EXPECT_EQ(s.board.cb_remainNumberOfTurns, before);
        EXPECT_EQ(s.board.cb_cgArray[a].item.cg_value, va) << "the swap went back";
        EXPECT_EQ(s.board.cb_cgArray[b].item.cg_value, vb);
        return;
    }
    GTEST_SKIP() << "this level record no longer leaves an idle bomb for the seed";
}

}  // namespace
