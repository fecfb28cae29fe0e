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

TEST(Turn, MatchCheckWaitsForWaterJetsInTheAir) {
    FlowRig rig(gridWith({{1, "1"}, {2, "1"}, {3, "5"}, {4, "1"}}));
    rig.view.jets = 2;
    rig.swap(3, 4);
    rig.clock.advance(2.0);
    EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 20) << "no check while jets fly";
    EXPECT_TRUE(rig.view.timeLines.empty());
    rig.view.jets = 0;
    rig.clock.settle();
    EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 19);
    EXPECT_FALSE(rig.board.getLockScreen());
    EXPECT_FALSE(rig.hasLine());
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

namespace {

TEST(Turn, PraiseByGoalUnitsOfTheTurn) {
    struct Case {
        int units;
        const char* praise;
    } cases[] = {{10, ""}, {11, "Good"}, {15, "Good"}, {16, "Excellent"}, {20, "Excellent"},
                 {21, "Prefect"}, {25, "Prefect"}, {26, "Amazing"}, {90, "Amazing"}};
    for (auto c : cases) {
        FlowRig rig(gridWith({}));
        rig.flow->AddFontEffectAnimation(c.units);
        const std::string want = std::string("praise ") + c.praise;
        EXPECT_EQ(rig.view.count("praise"), *c.praise ? 1 : 0) << c.units;
        if (*c.praise) {
            EXPECT_EQ(rig.view.calls.back(), want);
        }
    }
}

TEST(Turn, PropRecordSpendsNoMoveEvenAfterAReversedSwap) {
    FlowRig rig(gridWith({}));
    rig.swap(1, 2);  // matches nothing: reversed
    rig.clock.settle();
    rig.board.flagFirstClear = true;  // what a reversed swap would leave behind without the reset
    EliminationResult cart;
    cart.origin = EliminationResult::Origin::Prop;
    cart.removeListIndex = {60, 59, 58};
    rig.board.lockScreen(true);
    rig.flow->DropCallbackFunctionByEliminate(true, cart);
    rig.clock.settle();
    EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 20);
    EXPECT_FALSE(rig.board.getLockScreen());
}

TEST(Turn, PropRecordWithNothingToClearSettlesTheTurn) {
    FlowRig rig(gridWith({}));
    rig.board.lockScreen(true);
    rig.board.cb_turnOnceRound = false;
    EliminationResult empty;  // a prop's record
    rig.flow->DropCallbackFunctionByEliminate(false, empty);
    rig.clock.settle();
    EXPECT_FALSE(rig.board.getLockScreen()) << "no swap to take back: the board must not stay locked";
    EXPECT_TRUE(rig.board.cb_turnOnceRound);
    EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 20);
}

TEST(Turn, BombSwapSpendsOneMoveAndABombWithNothingAroundGoesBack) {
    {
        FlowRig rig(gridWith({{20, "B"}}));
        rig.swap(20, 21);
        rig.clock.settle();
        EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 19);
        EXPECT_FALSE(rig.board.getLockScreen());
    }
    {
        FlowRig rig(gridWith({{20, "B"}, {11, "F"}, {12, "F"}, {13, "F"}, {19, "F"}, {27, "F"}, {28, "F"},
                              {29, "F"}, {21, "702"}, {22, "702"}, {14, "703"}, {30, "703"}}));
        rig.swap(20, 21);
        rig.clock.settle();
        EXPECT_EQ(rig.value(20), 999) << rig.dump();  // swapped back
        EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 20);
        EXPECT_FALSE(rig.board.getLockScreen());
    }
}

TEST(Turn, DropThatMovesNothingStillEndsTheStageWhenMovesAreSpent) {
    FlowRig rig(gridWith({{1, "i1"}, {2, "i1"}, {3, "i1"}}));
    rig.board.cb_remainNumberOfTurns = 0;
    rig.board.lockScreen(true);
    rig.board.cb_turnOnceRound = false;
    rig.flow->DropCallbackFunction(false);
    rig.clock.settle();
    EXPECT_EQ(rig.stage.count("giveUp"), 1);
    EXPECT_TRUE(rig.board.getLockScreen());
}

TEST(Turn, LandingWaitLastsForTheTurnAndStartsAgainAfter) {
    // Clearing 57..59 drops the pieces above onto dirt cells below? Put dirt under the falls.
    FlowRig rig(gridWith({{49, "1"}, {50, "1"}, {51, "1"}, {57, "d4"}, {58, "d5"}, {59, "d4"}}));
    rig.board.lockScreen(true);
    rig.board.cb_turnOnceRound = false;
    rig.flow->DropCallbackFunction(false);
    double seen = 0;
    for (int i = 0; i < 600 && rig.clock.pendingOneShots(); ++i) {
        rig.clock.advance(1.0 / 60);
        seen = std::max(seen, rig.flow->maxTime);
    }
    EXPECT_DOUBLE_EQ(seen, 0.3);
    EXPECT_DOUBLE_EQ(rig.flow->maxTime, 0);
}

TEST(Turn, ThiefRunsOffAndTheSecondSettledEndUnlocks) {
    FlowRig rig(gridWith({{1, "e4"}, {2, "e5"}, {3, "e4"}, {4, "e5"}, {5, "e4"}, {6, "e5"}, {7, "e4"}, {8, "e5"}}));
    rig.board.rabbitStealStart(38);
    ASSERT_FALSE(rig.board.rabbitIsFlee);
    rig.board.lockScreen(true);
    rig.board.cb_turnOnceRound = false;
    rig.board.cb_turnOnceGainCount = 12;
    rig.flow->DropCallbackFunctionByEliminate(false, nothingFound());
    EXPECT_EQ(rig.view.count("PigFleeAnimInChess"), 1);
    EXPECT_TRUE(rig.board.getLockScreen());
    EXPECT_EQ(rig.view.count("praise Good"), 1);
    // The thief node's end (the fake's, after 1 s): its cell is refilled without goal units.
    rig.clock.settle();
    EXPECT_TRUE(rig.board.rabbitIsFlee);
    EXPECT_FALSE(rig.board.getLockScreen());
    EXPECT_EQ(rig.view.count("praise Good"), 2);  // the turn's count was not zeroed in between
    EXPECT_NE(rig.piece(38).cg_move_status, CLEAR_STATUS);
}

TEST(Turn, StunnedThiefStaysForTheNextTurn) {
    FlowRig rig(gridWith({{37, "1"}, {29, "1"}, {45, "1"}}));
    rig.board.rabbitStealStart(38);
    rig.board.lockScreen(true);
    rig.board.cb_turnOnceRound = false;
    rig.flow->DropCallbackFunction(false);  // clears 29, 37, 45 beside the thief
    rig.clock.settle();
    EXPECT_FALSE(rig.board.cb_isCanFleeStunPig);
    EXPECT_EQ(rig.view.count("PigFleeAnimInChess"), 0);
    EXPECT_FALSE(rig.board.rabbitIsFlee);
    EXPECT_FALSE(rig.board.getLockScreen());
}

// The stun shows until it ends: through the idle time after the move that
// stunned, and through a prop's clears, up to the next move's first clear;
// a first clear beside the thief ends the stun and stuns it again, so it
// still looks stunned for that move. At every rest the look is the stun.
TEST(Turn, StunnedThiefComesToAtTheNextMovesFirstClear) {
    FlowRig rig(gridWith({{1, "e4"}, {2, "e5"}, {3, "e4"}, {4, "e5"}, {5, "e4"}, {6, "e5"}, {7, "e4"}, {8, "e5"},
                          {37, "1"}, {29, "1"}, {45, "1"}}));
    rig.board.rabbitStealStart(38);
    rig.board.lockScreen(true);
    rig.board.cb_turnOnceRound = false;
    rig.flow->DropCallbackFunction(false);
    rig.clock.settle();
    ASSERT_FALSE(rig.board.cb_isCanFleeStunPig);
    EXPECT_TRUE(rig.view.thiefLooksStunned);
    EXPECT_EQ(rig.view.count("PigStunEnds"), 0) << "stunned for the rest of the move and the wait after it";

    struct Clear {
        const char* what;
        EliminationResult::Origin origin;
        std::vector<int> cells;
        bool stunned;  // after the move
        int comesTo;   // PigStunEnds so far
    };
    const Clear clears[] = {
        {"a prop's clear, far off: a prop is no move", EliminationResult::Origin::Prop, {60, 59, 58}, true, 0},
        {"a move's first clear beside it", EliminationResult::Origin::Check, {37, 36, 35}, true, 1},
        {"a move's first clear far off", EliminationResult::Origin::Check, {3, 2, 1}, false, 2},
    };
    for (const Clear& c : clears) {
        SCOPED_TRACE(c.what);
        EliminationResult record;
        record.origin = c.origin;
        record.removeListIndex = c.cells;
        rig.board.flagFirstClear = true;
        rig.board.cb_turnOnceRound = false;
        rig.board.lockScreen(true);
        rig.flow->DropCallbackFunctionByEliminate(true, record);
        rig.clock.settle();
        EXPECT_EQ(rig.view.count("PigStunEnds"), c.comesTo) << "once per move, at its first clear, not at its later passes";
        EXPECT_EQ(!rig.board.cb_isCanFleeStunPig, c.stunned);
        EXPECT_EQ(rig.view.thiefLooksStunned, c.stunned) << "the look follows the stun";
        EXPECT_EQ(rig.view.count("PigFleeAnimInChess"), c.stunned ? 0 : 1);
    }
    EXPECT_TRUE(rig.board.rabbitIsFlee) << "no longer stunned, it ran off at that move's end";
}

}  // namespace

namespace {

TEST(Turn, DataStepWaitsForTheSwappedCellsGroundEffect) {
    struct Case {
        const char* name;
        std::map<int, std::string> cells;
        double wait;
    } cases[] = {{"plain ground", {{1, "1"}, {2, "1"}, {3, "5"}, {4, "1"}}, 0},
                 {"clean fruit soiled by dirt", {{1, "1"}, {2, "1"}, {3, "d5"}, {4, "1"}}, 0.23}};
    for (const auto& c : cases) {
        FlowRig rig(gridWith(c.cells));
        rig.swap(3, 4);
        rig.clock.settle();
        ASSERT_FALSE(rig.view.timeLineAt.empty()) << c.name;
        EXPECT_NEAR(rig.view.timeLineAt[0] - rig.stage.movesAt, c.wait, 1.0 / 60 + 1e-9) << c.name;
    }
}

TEST(Turn, DropOfExactlyTwoPiecesGoesOnToTheNextCheck) {
    FlowRig rig(gridWith({{3, "#"}, {9, "1"}, {10, "1"}, {11, "1"}}));
    rig.board.lockScreen(true);
    rig.board.cb_turnOnceRound = false;
    rig.board.cb_turnOnceGainCount = 12;
    rig.flow->DropCallbackFunction(false);
    EXPECT_EQ(rig.board.cb_moveSortTag.size(), 2u);  // 1 and 2 fall one cell
    rig.clock.settle();
    EXPECT_EQ(rig.view.count("praise Good"), 1);  // only a settled end shows the praise
    EXPECT_FALSE(rig.board.getLockScreen());
    EXPECT_EQ(rig.board.cb_remainPreRemoveListIndex, (std::vector<int>{1, 2, 11}));
}

}  // namespace

namespace {

// Top-row cells have no source above them: clearing them moves nothing, so
// the freed ice is all that changes, and the freed line must still go.
TEST(Turn, SwapThatAlsoFreesAnIcedLineLeavesNoLineWhenNothingFalls) {
    FlowRig rig(gridWith({{1, "1"}, {2, "1"}, {3, "5"}, {11, "1"}, {6, "i1"}, {7, "i1"}, {8, "i1"}}));
    rig.swap(3, 11);
    rig.clock.settle();
    EXPECT_FALSE(rig.hasLine()) << rig.dump();
    EXPECT_EQ(rig.dump().substr(0, rig.dump().find('\n')), "_ _ _ 5 4 _ _ _");
    EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 19) << "the second check spends nothing";
    EXPECT_FALSE(rig.board.getLockScreen());
    EXPECT_TRUE(rig.board.cb_turnOnceRound);
    EXPECT_EQ(rig.stage.count("props on"), 1);
}

}  // namespace

namespace {

// The swapped piece's ground copy may end after the data step has cleared
// it: the copy's end must not bring a hole back on screen or change it.
TEST(Turn, GroundCopyEndingAfterTheClearLeavesTheHoleHidden) {
    struct Case {
        const char* name;
        std::map<int, std::string> cells;
    } cases[] = {{"clean fruit soiled on dirt", {{1, "1"}, {2, "1"}, {3, "d5"}, {4, "1"}}},
                 {"dirty fruit cleaned on lawn", {{1, "1"}, {2, "1"}, {3, "l5"}, {4, "7"}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlowRig rig(gridWith(c.cells));
        rig.swap(3, 4);
        rig.clock.settle();
        ASSERT_EQ(rig.piece(3).cg_move_status, CLEAR_STATUS) << rig.dump();
        ASSERT_TRUE(rig.piece(3).cg_Sprite);
        EXPECT_FALSE(rig.piece(3).cg_Sprite->isVisible());
        EXPECT_EQ(rig.piece(3).cg_count, 1);
    }
}

}  // namespace

namespace {

// The pass's time line plays after the refill has moved pieces in the model.
TEST(Turn, CountBadgeFollowsAPieceThatFellInTheSamePass) {
    // Clearing 57..59 lets the goal piece at 49 (a neighbour: +1) fall to 57,
    // and the 4 above it to 49.
    FlowRig rig(gridWith({{57, "1"}, {58, "1"}, {59, "1"}, {49, "2"}, {41, "4"}}));
    const auto goal = rig.piece(49).cg_Sprite;
    const auto other = rig.piece(41).cg_Sprite;
    rig.board.lockScreen(true);
    rig.board.cb_turnOnceRound = false;
    rig.flow->DropCallbackFunction(false);
    ASSERT_EQ(rig.view.count("playTimeLine"), 1);
    ASSERT_EQ(rig.piece(57).cg_Sprite, goal) << rig.dump();
    EXPECT_EQ(rig.piece(57).cg_count, 2);
    EXPECT_TRUE(goal->hasChild(kCountBadgeTag));
    EXPECT_FALSE(other->hasChild(kCountBadgeTag));
    EXPECT_EQ(rig.view.badges.count(49), 0u) << "drawn on the piece that fell into the old cell";
    EXPECT_EQ(rig.view.badges[57], 2);
}

}  // namespace
