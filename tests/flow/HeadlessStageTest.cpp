// The headless stage that tools and the benchmark play.

#include <gtest/gtest.h>

#include <algorithm>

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
