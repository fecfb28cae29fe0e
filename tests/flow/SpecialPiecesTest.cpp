// Eggs that advance and hatch, flowers that bloom, pails that spill, ice.

#include <gtest/gtest.h>

#include "FlowRig.h"
#include "GridText.h"

namespace {

// Only the goals differ from the rig's defaults. An entry such as {704, 1} names the item's code
// and the number wanted.
RigOptions withTargets(std::vector<ItemTarget> targets) {
    RigOptions o;
    o.targets = std::move(targets);
    return o;
}

// A cascade check with `moved` as the cells the last refill filled.
void checkWithMoved(FlowRig& rig, std::set<int> moved) {
    // Must be set before the check runs, because the matched cell named here is the one that keeps
    // its egg: 43 for {43}, 42 for {42}.
    rig.board.cb_cb_moveTag = std::move(moved);
    rig.flow->DropCallbackFunction(false);
}

// Two merges in a row on cell 43: three 702s leave a 703 there, then three 703s give the animal
// 704, which meets the goal.
TEST(Eggs, ChickenLineAdvancesThenHatchesAndCounts) {
    FlowRig rig(gridWith({{41, "702"}, {42, "702"}, {43, "702"}}), withTargets({{704, 1}}));
    checkWithMoved(rig, {43});
    EXPECT_EQ(rig.value(43), 703);
    EXPECT_EQ(rig.piece(43).cg_move_status, WAIT_MERGER);
    rig.clock.settle();
    EXPECT_TRUE(rig.piece(43).cg_Sprite->isVisible());  // shown again by the egg's last entry
    EXPECT_EQ(rig.view.count("AddEggAnimal"), 0);

    // The first merge used up 41 and 42, so the second line is laid to the right of the kept egg,
    // as 43, 44, 45.
    rig.piece(44).initData(703, 0, 0, WAIT_MERGER, 0, &rig.random);
    rig.piece(45).initData(703, 0, 0, WAIT_MERGER, 0, &rig.random);
    checkWithMoved(rig, {43});
    // The goal is counted inside the check itself, while the animal's view call is looked for only
    // after the clock has run.
    EXPECT_EQ(rig.board.cb_HadGetItemTargets[704].amount, 1);
    rig.clock.settle();
    EXPECT_EQ(rig.view.count("AddEggAnimal 704"), 1);
}

// Calls the egg step directly, with no match on the board: 712 goes to 713, 714 and then 715,
// where the piece is marked for clearing and counted once.
TEST(Eggs, DinosaurGrassEggHatchesOnTheThirdAdvance) {
    FlowRig rig(gridWith({}), withTargets({{715, 1}}));
    rig.piece(20).initData(712, 0, 0, WAIT_MERGER, 0, &rig.random);
    for (int expected : {713, 714}) {
        rig.flow->UpdateEggsStatus({20});
        EXPECT_EQ(rig.value(20), expected);
    }
    rig.flow->UpdateEggsStatus({20});
    EXPECT_EQ(rig.value(20), 715);
    EXPECT_EQ(rig.piece(20).cg_move_status, CLEAR_STATUS);
    EXPECT_EQ(rig.board.cb_HadGetItemTargets[715].amount, 1);
    rig.flow->UpdateEggsStatus({20});  // a hatched animal never advances further
    EXPECT_EQ(rig.value(20), 715);
}

TEST(Eggs, KeptEggThatFallsInItsOwnPassIsShownWhenItsTimeLineEnds) {
    // The three below opens a hole under the kept egg in the same pass; the
    // rig plays the time line at once, after the refill has moved the egg.
    FlowRig rig(gridWith({{41, "702"}, {42, "702"}, {43, "702"}, {49, "1"}, {50, "1"}, {51, "1"}}),
                withTargets({{704, 1}}));
    // The sprite is held by pointer because the cell number stops naming the egg: it falls one
    // row, from 42 to 50.
    const auto egg = rig.piece(42).cg_Sprite;
    checkWithMoved(rig, {42});
    ASSERT_EQ(rig.view.count("playTimeLine"), 1);
    ASSERT_EQ(rig.piece(50).cg_Sprite, egg) << rig.dump();
    EXPECT_EQ(rig.value(50), 703);
    EXPECT_TRUE(egg->isVisible());
}

// Ice absorbs the match. The egg in 43 loses its ice but stays a 703, so nothing hatches and no
// goal is counted, even after the clock has run.
TEST(Eggs, KeptEggUnderIceStaysFreedAndPlaysNoHatch) {
    FlowRig rig(gridWith({{41, "703"}, {42, "703"}, {43, "i703"}}), withTargets({{704, 1}}));
    checkWithMoved(rig, {43});
    EXPECT_EQ(rig.value(43), 703);
    // Slot 2 of landtype holds the ice here, and -1 means none is left.
    EXPECT_EQ(rig.board.cb_cgArray[43].landtype[2], -1);
    EXPECT_EQ(rig.piece(43).cg_move_status, WAIT_MERGER);
    rig.clock.settle();
    EXPECT_EQ(rig.view.count("AddEggAnimal"), 0);
    EXPECT_EQ(rig.board.cb_HadGetItemTargets[704].amount, 0);
}

TEST(Flowers, OneStepPerPassAndCollectedOnTheThird) {
    // Both threes border the flower in 12.
    FlowRig rig(gridWith({{12, "F"}, {18, "1"}, {19, "1"}, {20, "1"}, {9, "2"}, {10, "2"}, {11, "2"}}),
                withTargets({{701, 1}}));
    // The threes touch the flower from below (20) and from the left (11), yet two hits in one pass
    // move it by a single step.
    rig.flow->DropCallbackFunction(false);
    EXPECT_EQ(rig.piece(12).getGoodsAnimStatus(), SEMI_BUD_STATUS);
    EXPECT_EQ(rig.view.count("flower 12 7011->7012"), 1);
    std::map<int, FlowerHit> hit{{12, {12, 1}}};
    // The check above made the first step, so this is the second and returns false; the third
    // returns true and leaves the flower waiting for removal.
    EXPECT_FALSE(rig.flow->UpdateFlower(hit));
    EXPECT_TRUE(rig.flow->UpdateFlower(hit));
    EXPECT_EQ(rig.piece(12).cg_move_status, WAIT_STATUS);
    // No match runs here, so the flower is put in the removal list by hand for GroupDropSource to
    // collect.
    rig.board.cb_removelistIndex = {12};
    rig.flow->GroupDropSource();
    EXPECT_EQ(rig.board.cb_HadGetItemTargets[701].amount, 1);
    EXPECT_TRUE(rig.view.gained.empty() || rig.view.gained.back().first != 701);  // the overlay flies, not a copy
    EXPECT_NE(std::find(rig.board.cb_avaiableRmList.begin(), rig.board.cb_avaiableRmList.end(), 12),
              rig.board.cb_avaiableRmList.end());
}

TEST(Pails, SpillOnEveryThirdHitWithDistinctAcceptableTargets) {
    // The 6 and the bomb (value 999) are planted as pieces that a jet must not choose.
    FlowRig rig(gridWith({{20, "P"}, {21, "6"}, {22, "B"}}));
    std::map<int, FlowerHit> hit{{20, {20, 1}}};
    int spills = 0;
    for (int pass = 1; pass <= 6; ++pass) {
        const bool spilled = rig.flow->UpdatePailStatus(hit);
        EXPECT_EQ(spilled, pass % 3 == 0) << pass;
        spills += spilled;
        if (!spilled) continue;
        const auto& jets = rig.board.cb_destinationWater[20020];
        // Still 3 on pass 6, so the second spill replaces the first one's jets instead of adding
        // to them.
        EXPECT_EQ(jets.size(), 3u);
        std::set<int> cells;
        for (const auto& j : jets) {
            cells.insert(j.index);
            EXPECT_NE(rig.value(j.index), 6);
            EXPECT_NE(rig.value(j.index), 999);
        }
        // The set drops repeats, so equal sizes mean that no cell was hit twice in one spill.
        EXPECT_EQ(cells.size(), jets.size());
    }
    EXPECT_EQ(spills, 2);
    // Each spill empties the pail, which is why passes 3 and 6 spill and the sixth ends here.
    EXPECT_EQ(rig.piece(20).getGoodsAnimStatus(), EMPTY_STATUS);
}

TEST(Pails, NoJetWhenEveryPoolCellJustReceivedAPiece) {
    FlowRig rig(gridWith({{20, "P"}}));
    // One hit short of a spill, which saves the first two hits.
    rig.piece(20).setGoodsAnimStatus(HIGHWATER_STATUS);
    // Marks the whole pool as just moved, leaving no cell to aim at. The spill is still reported
    // as true, with an empty jet list.
    rig.board.cb_moveSortTag = rig.board.cb_avaiableRmList;
    EXPECT_TRUE(rig.flow->UpdatePailStatus({{20, {20, 1}}}));
    EXPECT_TRUE(rig.board.cb_destinationWater[20020].empty());
}

TEST(Ice, AMatchOfIcedPiecesFreesThemAndTheNextCheckClearsThem) {
    FlowRig rig(gridWith({{1, "i1"}, {2, "i1"}, {3, "i1"}}));
    // Locked and with the round open, as in mid-turn, so that the unlock and the closed round
    // checked below must come from the settled end.
    rig.board.lockScreen(true);
    rig.board.cb_turnOnceRound = false;
    rig.flow->DropCallbackFunction(false);
    for (int c : {1, 2, 3}) {
        EXPECT_EQ(rig.value(c), 1);
        EXPECT_EQ(rig.piece(c).cg_move_status, WAIT_STATUS);
        EXPECT_EQ(rig.board.cb_cgArray[c].landtype[2], -1);
        EXPECT_NE(std::find(rig.board.cb_avaiableRmList.begin(), rig.board.cb_avaiableRmList.end(), c),
                  rig.board.cb_avaiableRmList.end());
    }
    // The first match pays for the ice only: the pieces stay and nothing is gained until the
    // second check.
    EXPECT_TRUE(rig.view.gained.empty());
    rig.clock.settle();
    EXPECT_FALSE(rig.board.getLockScreen());
    EXPECT_TRUE(rig.board.cb_turnOnceRound);
    // The pass moved nothing, but a line stands: a second check clears it.
    EXPECT_EQ(rig.view.count("playTimeLine"), 2);
    for (int c : {1, 2, 3}) EXPECT_EQ(rig.piece(c).cg_move_status, CLEAR_STATUS);
    // Neither check spends a move, so the count keeps its starting 20.
    EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 20);
}

}  // namespace
