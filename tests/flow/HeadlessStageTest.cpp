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
