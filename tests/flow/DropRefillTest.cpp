// Holes filled by falling and sliding pieces and by new pieces at entry
// cells; the landing effects of each ground.

#include <gtest/gtest.h>

#include "FlowRig.h"
#include "GridText.h"

namespace {

// With a single spawn entry every new piece is of this kind, whatever is drawn; the 1 is its
// weight and the 0 sets no cap.
RigOptions oneKindSpawn(int kind) {
    RigOptions o;
    o.spawn = {{kind, 1, 0, {}}};
    return o;
}

// Clears the cells as a pass would and refills them in the model.
void clearAndRefill(FlowRig& rig, std::vector<int> cells) {
    // Highest index first, so lower cells precede those above them. GroupDropSource empties the
    // listed cells and must run before dealDropDataUpdates fills them; the clock need not advance
    // before the new values are read.
    std::sort(cells.begin(), cells.end(), std::greater<int>());
    rig.board.cb_removelistIndex = cells;
    rig.flow->GroupDropSource();
    rig.flow->dealDropDataUpdates();
}

std::vector<int> column(int top, int bottom) {
    std::vector<int> out;
    // The grid is 8 cells wide, so the cell below c is c + 8: column(1, 57) gives 1, 9, 17 and so
    // on to 57.
    for (int c = top; c <= bottom; c += 8) out.push_back(c);
    return out;
}

TEST(Refill, OneHoleUnderAFullColumnWithAnEntry) {
    FlowRig rig(gridWith({{1, "e4"}}), oneKindSpawn(6));
    std::map<int, int> before;
    for (int c : column(1, 57)) before[c] = rig.value(c);
    clearAndRefill(rig, {57});
    for (int c : column(9, 57)) EXPECT_EQ(rig.value(c), before[c - 8]) << "cell " << c;
    EXPECT_EQ(rig.value(1), 6);
    const auto& path = rig.piece(1).cg_movePath;
    ASSERT_EQ(path.size(), 2u);
    EXPECT_DOUBLE_EQ(path.front().y, 600);  // starts one cell above the entry, path begins at the entry
    EXPECT_DOUBLE_EQ(rig.piece(1).cg_position.y, 680);
    std::set<int> moved(rig.board.cb_moveSortTag.begin(), rig.board.cb_moveSortTag.end());
    EXPECT_EQ(moved, std::set<int>({1, 9, 17, 25, 33, 41, 49, 57}));
}

TEST(Refill, ThreeNewPiecesStackAboveTheEntry) {
    FlowRig rig(gridWith({{1, "e4"}}), oneKindSpawn(6));
    // Five pieces stay in the column and fall three cells each (33 to 57, 1 to 25), which leaves
    // 17, 9 and 1 for new ones, the first taking 17.
    clearAndRefill(rig, {41, 49, 57});
    // The k-th new piece starts k cell heights above the entry; the highest stays at it.
    EXPECT_DOUBLE_EQ(rig.piece(17).cg_Sprite->getPosition().y, 680);
    EXPECT_DOUBLE_EQ(rig.piece(9).cg_Sprite->getPosition().y, 760);
    EXPECT_DOUBLE_EQ(rig.piece(1).cg_Sprite->getPosition().y, 840);
    EXPECT_DOUBLE_EQ(rig.piece(1).cg_movePath.front().y, 760);
    EXPECT_DOUBLE_EQ(rig.piece(1).cg_movePath.back().y, 600);
    for (int c : {1, 9, 17}) EXPECT_EQ(rig.value(c), 6);
    for (int c = 1; c <= 64; ++c) EXPECT_NE(rig.piece(c).cg_move_status, CLEAR_STATUS) << c;
}

TEST(Refill, CappedHoleBorrowsUpLeftBySlidingDownRight) {
    // Cell 20 lies right under the blocked 12, so nothing can fall straight in; the cells
    // diagonally above it are 11 and 13.
    FlowRig rig(gridWith({{12, "#"}}));
    const int old11 = rig.value(11), old3 = rig.value(3);
    clearAndRefill(rig, {20});
    EXPECT_EQ(rig.board.cb_dropSideByBorrowListIndex, std::vector<int>{11});
    EXPECT_EQ(rig.value(20), old11);
    ASSERT_FALSE(rig.piece(20).cg_movePath.empty());
    EXPECT_TRUE(rig.piece(20).cg_movePath.back().isInflection);
    EXPECT_EQ(rig.value(11), old3);
    EXPECT_EQ(rig.piece(3).cg_move_status, CLEAR_STATUS);  // a top cell without entry stays empty
}

TEST(Refill, SlideTriesDownLeftFirst) {
    // Both holes are capped: 18 has 9 and 11 diagonally above it, 20 has 11 and 13. The F on 9
    // keeps that piece in place, so 18 can only be served by 11.
    FlowRig rig(gridWith({{10, "#"}, {12, "#"}, {9, "F"}}));
    const int old11 = rig.value(11), old3 = rig.value(3);
    clearAndRefill(rig, {18, 20});
    // 11 could slide either way and takes 18; 3 then falls to 11 and slides on to 20.
    EXPECT_EQ(rig.value(18), old11);
    EXPECT_EQ(rig.value(20), old3);
    EXPECT_EQ(rig.piece(11).cg_move_status, CLEAR_STATUS);
}

TEST(Refill, HoleNoSourceServesStaysForTheNextPass) {
    // Straight above the hole is 12, diagonally above are 11 and 13, and none of the three gives
    // up its piece.
    FlowRig rig(gridWith({{12, "i4"}, {11, "F"}, {13, "F"}}));
    clearAndRefill(rig, {20});
    EXPECT_EQ(rig.piece(20).cg_move_status, CLEAR_STATUS);
    rig.flow->playAllDropAnim();
    EXPECT_EQ(rig.board.cb_remainPreRemoveListIndex, std::vector<int>{20});
}

TEST(Refill, ThiefModeTakesNoFlightAndNoGoal) {
    FlowRig rig(gridWith({{57, "2"}}));
    // Not done through clearAndRefill, since a refill would drop the piece above into 57 before
    // its empty state is checked.
    rig.board.cb_removelistIndex = {57};
    rig.flow->GroupDropSource("rabbit");
    EXPECT_TRUE(rig.view.gained.empty());
    EXPECT_EQ(rig.board.cb_HadGetItemTargets[2].amount, 0);
    EXPECT_EQ(rig.piece(57).cg_move_status, CLEAR_STATUS);
}

TEST(Refill, PieceObjectsAreExchangedNeverReplaced) {
    FlowRig rig(gridWith({{1, "e4"}, {2, "e5"}}));
    std::set<const GoodsSprite*> sprites;
    // Equal sets of addresses at the end mean that the pieces only traded places; each sprite's
    // tag must then name its new cell.
    for (int c = 1; c <= 64; ++c) sprites.insert(rig.piece(c).cg_Sprite.get());
    clearAndRefill(rig, {57, 58, 49, 50});
    std::set<const GoodsSprite*> after;
    for (int c = 1; c <= 64; ++c) {
        after.insert(rig.piece(c).cg_Sprite.get());
        EXPECT_EQ(rig.piece(c).cg_Sprite->getTag(), c);
    }
    EXPECT_EQ(after, sprites);
}

// `wait` is what the landing call returns, `timeline` the animation played on a copy of the piece.
// The first case lands a 1 on "d": it returns 0.57, plays "xialuo" and leaves a 7.
struct LandingCase {
    const char* ground;  // grid prefix
    const char* code;
    int preLand;
    int count;
    double wait;
    std::string timeline;  // "" for no copy
    int codeAfter;
    // For the goal kind 2, preLand 711 without a ground takes 2 off the count but keeps at least
    // 1: 5 gives 3, 2 gives 1. On "l" it ends at 3, whether it held 1 or 3.
    int countAfter;
};

class Landing : public ::testing::TestWithParam<LandingCase> {};

TEST_P(Landing, AppliesTheGroundWhenTheCopyEnds) {
    const auto& c = GetParam();
    FlowRig rig(gridWith({{20, std::string(c.ground) + c.code}}));
    auto& p = rig.piece(20);
    p.cg_value = std::stoi(c.code);  // the set-up soils pieces that start on dirt
    p.pre_landtype = c.preLand;
    p.cg_count = c.count;
    const double wait = rig.flow->dropMoveFinishAnim(20, false);
    EXPECT_DOUBLE_EQ(wait, c.wait);
    if (c.timeline.empty()) {
        EXPECT_EQ(rig.view.count("land 20"), 0);
    } else {
        ASSERT_EQ(rig.view.count("land 20 " + c.timeline), 1);
        EXPECT_FALSE(p.cg_Sprite->isVisible());
    }
    // Half a second is less than the 0.57 some cases return: the change comes with the end of the
    // copy, not of the wait.
    rig.clock.advance(0.5);
    EXPECT_EQ(rig.value(20), c.codeAfter);
    EXPECT_EQ(rig.piece(20).cg_count, c.countAfter);
    EXPECT_TRUE(rig.piece(20).cg_Sprite->isVisible());
}

// Goal kind: orange (2); apple (1) is not a goal.
INSTANTIATE_TEST_SUITE_P(
    Grounds, Landing,
    ::testing::Values(LandingCase{"d", "1", 0, 1, 0.57, "xialuo", 7, 1},
                      LandingCase{"d", "2", 0, 4, 0.57, "xialuo", 8, 1},
                      LandingCase{"d", "8", 0, 1, 0.3, "xialuo_copy", 8, 1},
                      LandingCase{"d", "702", 0, 1, 0, "", 702, 1},
                      LandingCase{"", "2", 711, 5, 0.3, "xialuo", 2, 3},
                      LandingCase{"", "2", 711, 2, 0.3, "xialuo", 2, 1},
                      LandingCase{"", "2", 0, 2, 0.3, "xialuo", 2, 2},
                      LandingCase{"", "8", 0, 1, 0.3, "xialuo_copy", 8, 1},
                      LandingCase{"", "999", 0, 1, 0, "", 999, 1},
                      LandingCase{"l", "2", 0, 1, 0.3, "xialuo", 2, 3},
                      LandingCase{"l", "2", 711, 3, 0.3, "xialuo", 2, 3},
                      LandingCase{"l", "1", 0, 1, 0.3, "xialuo", 1, 1},
                      LandingCase{"l", "8", 0, 1, 0.57, "xialuo_copy", 2, 3},
                      LandingCase{"l", "7", 0, 1, 0.57, "xialuo_copy", 1, 1}));

TEST(Landing, ChangeIsDroppedWhenTheCellHoldsAnotherPieceByThen) {
    FlowRig rig(gridWith({{20, "d1"}}));
    rig.piece(20).cg_value = 1;
    rig.flow->dropMoveFinishAnim(20, false);
    rig.piece(20).cg_move_status = CLEAR_STATUS;  // cleared before the copy ended
    rig.clock.advance(0.5);
    // Left alone, the same landing turns the 1 into a 7.
    EXPECT_EQ(rig.value(20), 1);
}

}  // namespace

namespace {

TEST(Refill, NewPiecesFollowTheSpawnWeightsAndCaps) {
    RigOptions o;
    o.spawn = {{6, 1000, 2, {}}, {3, 1, 0, {}}};
    FlowRig rig(gridWith({{1, "e4"}}), o);
    std::vector<int> col;
    for (int c = 9; c <= 57; c += 8) col.push_back(c);
    // Seven cells are cleared and the piece at 1 falls to 57, so the new pieces sit in 1 to 49 and
    // 57 is not counted: 2 + 5 = 7.
    clearAndRefill(rig, col);
    int sixes = 0, threes = 0;
    for (int c = 1; c <= 49; c += 8) {
        sixes += rig.value(c) == 6;
        threes += rig.value(c) == 3;
    }
    EXPECT_EQ(sixes, 2);  // the cap, although its weight dwarfs the other
    EXPECT_EQ(threes, 5);
}

}  // namespace
