// Match groups to clearing records: removal, sound cells, flowers, kept
// eggs, count bonuses, dirty groups, task tallies and the bomb.

#include <gtest/gtest.h>

#include <algorithm>

#include "FlowRig.h"
#include "GridText.h"
#include "flow/FlowRules.h"

namespace {

// A cascade check (not a swap's first) on the given cells.
struct Checked {
    // Holds one rig per block, so pieces, clock and recorded calls start fresh and no block sees
    // another's state.
    explicit Checked(const std::map<int, std::string>& cells) : rig(gridWith(cells)) {
        for (auto& [cell, count] : counts) rig.piece(cell).cg_count = count;
    }
    // Passing false marks the check as a cascade, so the count reset that belongs to a swap's
    // first check stays out of these results.
    void run() { rig.flow->DropCallbackFunction(false); }
    // Hands back a reference into the rig's own logic: read it after run() and while this object
    // lives.
    const EliminationResult& record() { return rig.flow->logic.tmpEliminateFriuteArray; }
    int count(int cell) { return rig.piece(cell).cg_count; }
    std::map<int, int> counts;
    FlowRig rig;
};

struct CountCase {
    const char* name;
    std::map<int, std::string> cells;
    std::map<int, int> startCounts;
    std::vector<int> removal;
    std::map<int, int> countsAfter;
};

// Each case gets its own rig, built in the test body from the grid, the starting counts and the
// rig's default goals of 2 (amount 10) and 3 (amount 0).
class CountRules : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountRules, GivesTheRecordAndTheBonuses) {
    const auto& c = GetParam();
    FlowRig rig(gridWith(c.cells));
    for (auto [cell, n] : c.startCounts) rig.piece(cell).cg_count = n;
    rig.flow->DropCallbackFunction(false);
    // Compared as an ordered list: the cells must come out from the highest number to the lowest,
    // not just be the right set.
    EXPECT_EQ(rig.flow->logic.tmpEliminateFriuteArray.removeListIndex, c.removal);
    // Checks the listed cells alone; a cell that must gain nothing has to be listed with its
    // unchanged count.
    for (auto [cell, n] : c.countsAfter) EXPECT_EQ(rig.piece(cell).cg_count, n) << "cell " << cell;
}

// Pieces start with a count of 1. In the first case only the orange at 4 gains: 1 + 1 = 2. The
// grape at 9 is a goal with amount 0, 10 is dirty and 11 is iced, so they stay at 1. In the cross,
// 10 borders both 2 and 11 yet gains once. 35 shares the column of 3, 11 and 19 and gets 3, giving
// 4. 4 gets 3 for the row and 1 as a neighbour, giving 5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CountRules,
    ::testing::Values(
        CountCase{"three beside an orange, a grape, a dirty and an iced orange",
                  {{1, "1"}, {2, "1"}, {3, "1"}, {4, "2"}, {9, "3"}, {10, "8"}, {11, "i2"}},
                  {},
                  {3, 2, 1},
                  {{4, 2}, {9, 1}, {10, 1}, {11, 1}}},
        CountCase{"four gives each goal neighbour two", {{1, "1"}, {2, "1"}, {3, "1"}, {4, "1"}, {9, "2"}, {12, "2"}},
                  {},
                  {4, 3, 2, 1},
                  {{9, 3}, {12, 3}}},
        CountCase{"four caps at ten", {{1, "1"}, {2, "1"}, {3, "1"}, {4, "1"}, {9, "2"}, {12, "2"}},
                  {{9, 9}, {12, 10}},
                  {4, 3, 2, 1},
                  {{9, 10}, {12, 10}}},
        CountCase{"cross: neighbour once, row and column three",
                  {{1, "1"}, {2, "1"}, {3, "1"}, {11, "1"}, {19, "1"}, {4, "2"}, {10, "2"}, {35, "2"}},
                  {},
                  {19, 11, 3, 2, 1},
                  {{4, 5}, {10, 2}, {35, 4}}},
        CountCase{"five: own line's neighbours only",
                  {{1, "3"}, {2, "3"}, {3, "3"}, {4, "3"}, {5, "3"}, {20, "3"}, {44, "3"}, {30, "i3"},
                   {40, "9"}, {9, "2"}, {21, "2"}, {45, "2"}},
                  {},
                  {44, 30, 20, 5, 4, 3, 2, 1},
                  {{9, 2}, {21, 1}, {45, 1}, {40, 1}}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores and must be unique within the
        // suite, so two case names must still differ once their punctuation is replaced. The cast
        // matters because isalnum is undefined for negative char values.
        std::string n = info.param.name;
        std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

TEST(EliminationRecord, SoundCellSkipsIceAndEggGroupsHaveNone) {
    {
        // The five in the bottom row also takes the loose grapes at 5 and 20. The sound goes to
        // 20, as the lower-numbered 5 is iced.
        Checked c({{57, "3"}, {58, "3"}, {59, "3"}, {60, "3"}, {61, "3"}, {5, "i3"}, {20, "3"}});
        c.run();
        EXPECT_EQ(c.record().soundListIndex, std::vector<int>{20});
    }
    {
        // With every piece iced no cell is left to carry the sound, yet all three are still listed
        // for removal.
        Checked c({{1, "i1"}, {2, "i1"}, {3, "i1"}});
        c.run();
        EXPECT_EQ(c.record().soundListIndex, std::vector<int>{});
        EXPECT_EQ(c.record().removeListIndex, (std::vector<int>{3, 2, 1}));
    }
    {
        Checked c({{41, "702"}, {42, "702"}, {43, "702"}});
        // Must be set before run(), which reads the tag while it builds the record. Cell 43 then
        // stands in both the egg list and the removal list, so the two lists overlap.
        c.rig.board.cb_cb_moveTag = {43};
        c.run();
        EXPECT_EQ(c.record().eggListIndex, std::vector<int>{43});
        EXPECT_EQ(c.record().removeListIndex, (std::vector<int>{43, 42, 41}));
        EXPECT_EQ(c.record().soundListIndex, std::vector<int>{});
    }
}

TEST(EliminationRecord, FlowerHitOnceAndNotFromAFivesOffLinePieces) {
    {
        Checked c({{12, "F"}, {18, "1"}, {19, "1"}, {20, "1"}, {4, "1"}, {11, "1"}});
        c.run();
        // 20, 19, 18 and the column 4, 12? No: 12 is the flower; 4 and 11 only border it.
        ASSERT_EQ(c.record().flowerListIndex.size(), 1u);
        EXPECT_EQ(c.record().flowerListIndex.begin()->first, 12);
        // The flower follows the group's own cells, which is why 12 comes last here.
        EXPECT_EQ(c.record().removeListIndex, (std::vector<int>{20, 19, 18, 12}));
    }
    {
        // Two groups touch the flower in 12: it stands once.
        Checked c({{12, "F"}, {18, "1"}, {19, "1"}, {20, "1"}, {9, "2"}, {10, "2"}, {11, "2"}});
        c.run();
        ASSERT_EQ(c.record().flowerListIndex.size(), 1u);
        // The removal list is a plain vector that could hold a cell twice, so the single entry is
        // checked here as well as in the flower list.
        EXPECT_EQ(std::count(c.record().removeListIndex.begin(), c.record().removeListIndex.end(), 12), 1);
    }
    {
        // A grape beside the flower lies off the five's line: the flower is not hit.
        Checked c({{57, "3"}, {58, "3"}, {59, "3"}, {60, "3"}, {61, "3"}, {20, "3"}, {12, "F"}});
        c.run();
        EXPECT_TRUE(c.record().flowerListIndex.empty());
    }
}

// One dirty piece soils the whole group: all three fly off as code 7 and goal 1 gets no credit.
// The tally for 1 still counts the two pieces that were clean, and the orange at 9 still earns its
// neighbour bonus.
TEST(EliminationRecord, DirtyGroupSoilsItsCleanPiecesAndTalliesThem) {
    Checked c({{1, "1"}, {2, "1"}, {3, "7"}, {9, "2"}});
    c.run();
    EXPECT_EQ(c.count(9), 2);
    EXPECT_EQ(c.rig.stage.tally[1], 2);
    ASSERT_EQ(c.rig.view.gained.size(), 3u);
    for (auto [code, n] : c.rig.view.gained) EXPECT_EQ(code, 7);
    EXPECT_EQ(c.rig.board.cb_HadGetItemTargets[1].amount, 0);
}

// Five cells give a tally of 6, since cell 3 counts once with the row and once with the column.
TEST(EliminationRecord, CrossCentreCountsTwiceInTheTally) {
    Checked c({{1, "1"}, {2, "1"}, {3, "1"}, {11, "1"}, {19, "1"}});
    c.run();
    EXPECT_EQ(c.rig.stage.tally[1], 6);
}

TEST(CountReset, FirstMatchingCheckOfASwap) {
    // Goal oranges: one on lawn at 6 outside the groups, one swapped on lawn, one on normal ground.
    FlowRig rig(gridWith({{1, "1"}, {2, "1"}, {3, "1"}, {20, "l2"}, {30, "l2"}, {40, "2"}}));
    // None of these cells borders the group at 1 to 3, so no bonus blurs the reset: 6 drops to 3
    // on lawn and to 1 on normal ground, while the swapped piece at 30 keeps its 6.
    for (int cell : {20, 30, 40}) rig.piece(cell).cg_count = 6;
    rig.board.cb_currentSelectitemIndex = 30;
    rig.board.destItemIndex = 3;
    rig.flow->DropCallbackFunction(true);
    EXPECT_EQ(rig.piece(20).cg_count, 3);
    EXPECT_EQ(rig.view.badges[20], 3);
    EXPECT_EQ(rig.piece(30).cg_count, 6);
    EXPECT_EQ(rig.piece(40).cg_count, 1);
    EXPECT_EQ(rig.view.badges[40], 1);
}

TEST(CountReset, NothingInHeroModeOrOnACascade) {
    // Each round leaves one reason not to reset. In hero mode the check is a swap's first, and
    // outside hero mode it is a cascade. Cell 40 is not part of the swap, so it is not spared on
    // that account.
    for (bool hero : {true, false}) {
        FlowRig rig(gridWith({{1, "1"}, {2, "1"}, {3, "1"}, {40, "2"}}));
        rig.piece(40).cg_count = 6;
        rig.board.cb_isEnterHeroMode = hero;
        rig.board.cb_currentSelectitemIndex = 3;
        rig.board.destItemIndex = 4;
        rig.flow->DropCallbackFunction(hero);  // hero: a swap's check; otherwise a cascade check
        EXPECT_EQ(rig.piece(40).cg_count, 6) << (hero ? "hero" : "cascade");
    }
}

TEST(Bomb, BlastCellsAtEdgesAndTheirRecord) {
    {
        // Cell 16 ends its row, so 17 is next in number but sits at the far left of the row below.
        // It must be neither blasted nor given a bonus.
        FlowRig rig(gridWith({{16, "B"}, {17, "2"}}));
        rig.flow->boom9Round(16);
        const auto& rec = rig.board.tmpArray;
        EXPECT_EQ(rec.removeListIndex, (std::vector<int>{24, 23, 16, 15, 8, 7}));
        EXPECT_EQ(rec.clearingWay(), Constants::BombBrokenEliminate);
        EXPECT_EQ(rig.piece(17).cg_count, 1);
        EXPECT_EQ(rig.stage.count("sound ef_bomb_broken"), 1);
        rig.clock.advance(1);
        // One effect for each blasted neighbour; the bomb's own cell is in the six removed but
        // gets none.
        EXPECT_EQ(rig.view.count("NineBoom"), 5);
    }
    {
        FlowRig rig(gridWith({{1, "B"}}));
        rig.flow->boom9Round(1);
        EXPECT_EQ(rig.board.tmpArray.removeListIndex, (std::vector<int>{10, 9, 2, 1}));
    }
}

TEST(Bomb, GoalPiecesGainTwoButNotUnderIce) {
    FlowRig rig(gridWith({{20, "B"}, {11, "2"}, {12, "i2"}}));
    // The call itself raises the counts, as well as returning the eight neighbours without the
    // bomb's cell.
    const auto blast = rig.flow->logic.getOneFrituAround(20);
    EXPECT_EQ(blast.size(), 8u);
    EXPECT_EQ(rig.piece(11).cg_count, 3);
    EXPECT_EQ(rig.piece(12).cg_count, 1);
}

TEST(Bomb, NothingToBlastLeavesTheBoardAlone) {
    // The corner bomb's three neighbours are a flower, an egg and a dirty piece, none of which a
    // blast takes, so the bomb itself stays too.
    FlowRig rig(gridWith({{1, "B"}, {2, "F"}, {9, "702"}, {10, "8"}}));
    const std::string before = rig.dump();
    rig.flow->boom9Round(1);
    EXPECT_EQ(rig.dump(), before);
    EXPECT_EQ(rig.view.count("NineBoom"), 0);
    EXPECT_EQ(rig.stage.count("sound ef_bomb_broken"), 0);
}

TEST(Rules, BonusNeverLowersAndCapsAtTen) {
    struct Case {
        // The cap holds back gains only: a count already at 12 stays 12 and is not pulled down to
        // 10.
        int count, n, expected;
    } cases[] = {{1, 1, 2}, {9, 2, 10}, {10, 3, 10}, {12, 1, 12}, {3, 0, 3}};
    for (auto c : cases) EXPECT_EQ(flow_rules::addBonus(c.count, c.n), c.expected) << c.count << "+" << c.n;
}

TEST(Rules, Heading) {
    struct Case {
        // Zero points along positive y and angles grow toward positive x. Results are not wrapped
        // to half a turn either way: down-left gives 225, not -135.
        double dx, dy, deg;
    } cases[] = {{0, 10, 0}, {10, 0, 90}, {0, -10, 180}, {-10, 0, -90}, {10, 10, 45}, {10, -10, 135}, {-10, -10, 225}};
    for (auto c : cases) EXPECT_NEAR(flow_rules::heading(0, 0, c.dx, c.dy), c.deg, 1e-9) << c.dx << "," << c.dy;
}

}  // namespace

namespace {

TEST(EliminationRecord, CountChangeBeforeInitIsAProgrammingError) {
    // Built without a rig on purpose, because the rig's start-up calls init().
    EliminateLogic logic;
    EXPECT_THROW(logic.addCountToCgArray(5, 1), std::logic_error);
}

TEST(EliminationRecord, PropRecordWithCellsOffTheBoardOrMissingIsIgnoredCellByCell) {
    FlowRig rig(gridWith({{20, "#"}}));
    EliminationResult bad;
    // Just 64 can be cleared: 70, 0 and -3 lie outside 1 to 64, and 20 is a missing cell.
    bad.removeListIndex = {70, 64, 20, 0, -3};
    bad.flowerListIndex = {{99, {99, 1}}};
    bad.eggListIndex = {65};
    // Locked beforehand, so the unlocked state at the end shows that the pass ran through despite
    // the bad entries.
    rig.board.lockScreen(true);
    rig.flow->DropCallbackFunctionByEliminate(true, bad);
    rig.clock.settle();
    EXPECT_TRUE(rig.board.cb_cgArray[20].isMissing());
    // Only 64 is cleared: its column falls one cell and the top cell, without an entry, stays empty.
    EXPECT_NE(rig.piece(64).cg_move_status, CLEAR_STATUS);
    EXPECT_EQ(rig.board.cb_remainPreRemoveListIndex, std::vector<int>{8});
    EXPECT_FALSE(rig.board.getLockScreen());
}

}  // namespace
