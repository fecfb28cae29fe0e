// One move from the swap through every cascade to the settled end.

#include <gtest/gtest.h>

#include "FlowRig.h"
#include "GridText.h"

namespace {

TEST(Turn, SwapThatMatchesSpendsOneMoveAndSettles) {
    // Swapping 4 and 12 lines up apples in 1, 2, 3... row 1: 1 1 5 1 -> swap 3<->4? Use 3 and 4.
    FlowRig rig(gridWith({{1, "1"}, {2, "1"}, {3, "5"}, {4, "1"}}));
    rig.swap(3, 4);
    rig.clock.settle();
    EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 19);
    EXPECT_EQ(rig.stage.moves, 19);
    EXPECT_FALSE(rig.board.getLockScreen());
    EXPECT_TRUE(rig.board.cb_turnOnceRound);
    EXPECT_FALSE(rig.hasLine());
    EXPECT_FALSE(rig.board.flagFirstClear);
}

TEST(Turn, SwapThatMatchesNothingGoesBackAndSpendsNothing) {
    FlowRig rig(gridWith({}));
    const std::string before = rig.dump();
    rig.swap(1, 2);
    rig.clock.settle();
    EXPECT_EQ(rig.dump(), before);
    EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 20);
    EXPECT_FALSE(rig.board.getLockScreen());
    EXPECT_EQ(rig.stage.count("props on"), 1);
    EXPECT_FALSE(rig.board.flagFirstClear);
}

}  // namespace

namespace {

// A swap of 43 and 51 lines up apples in row 7; the falls then line up the
// 2s of column 1, and then the 3s of row 8.
std::vector<std::string> threePassGrid() {
    return gridWith({{49, "1"}, {50, "1"}, {51, "6"}, {43, "1"}, {33, "2"}, {41, "2"}, {57, "2"}, {25, "3"},
                     {58, "3"}, {59, "3"}});
}

TEST(Turn, CascadeOfThreePassesSpendsOneMove) {
    FlowRig rig(threePassGrid());
    ASSERT_FALSE(rig.hasLine());
    rig.swap(43, 51);
    rig.clock.settle();
    EXPECT_EQ(rig.view.count("playTimeLine"), 3) << rig.dump();
    EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 19);
    EXPECT_FALSE(rig.board.getLockScreen());
    EXPECT_EQ(rig.board.cb_remainPreRemoveListIndex.size(), 9u);  // no entry cell: the holes stay
}

}  // namespace
