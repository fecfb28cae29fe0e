// The level reader's refill reach against the board's own refill: on each
// shape, clearing every piece again and again must leave exactly the cells
// the reader calls unrefillable as holes.

#include <gtest/gtest.h>

#include <algorithm>

#include "FlowRig.h"
#include "data/StageRefillReach.h"

namespace {

// Clears every movable piece twice (the first clear breaks ice), then runs
// refills over the holes left until nothing changes. Returns the holes.
std::vector<int> holesAfterRefills(FlowRig& rig) {
    auto& b = rig.board;
    auto holes = [&] {
        std::vector<int> out;
        for (int i = 1; i <= 64; ++i)
            if (!b.cb_cgArray[i].isMissing() && b.cb_cgArray[i].item.cg_move_status == CLEAR_STATUS) out.push_back(i);
        return out;
    };
    std::vector<int> last;
    for (int pass = 0; pass < 24; ++pass) {
        std::vector<int> removal;
        for (int i = 1; i <= 64; ++i) {
            auto& piece = b.cb_cgArray[i].item;
            if (b.cb_cgArray[i].isMissing()) continue;
            if (pass < 2 && (piece.cg_move_status == WAIT_STATUS || b.cb_cgArray[i].isIced())) removal.push_back(i);
            else if (piece.cg_move_status == CLEAR_STATUS) removal.push_back(i);
        }
        std::sort(removal.begin(), removal.end(), std::greater<int>());
        b.cb_removelistIndex = removal;
        rig.flow->GroupDropSource(std::string(Constants::RabbitStealMode));  // no flights, no goal counts
        rig.flow->dealDropDataUpdates();
        for (auto* list : {&b.cb_removelistIndex, &b.cb_dropdescendtogether, &b.cb_dropDirectBorrowlistIndex,
                           &b.cb_dropSideByBorrowListIndex, &b.cb_dropexitlistIndex, &b.cb_moveSortTag})
            list->clear();
        b.cb_moveTag.clear();
        for (int i = 1; i <= 64; ++i) b.cb_cgArray[i].item.cg_movePath.clear();
        const std::vector<int> now = holes();
        if (pass >= 2 && now == last) break;
        last = now;
    }
    return last;
}

struct Shape {
    const char* what;
    std::vector<std::string> grid;
    std::vector<int> dead;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.what; }

class RefillReach : public ::testing::TestWithParam<Shape> {};

TEST_P(RefillReach, MatchesTheBoardsOwnRefill) {
    const Shape& s = GetParam();
    EXPECT_EQ(unrefillableCells(FlowRig(s.grid).level.level), s.dead);
    FlowRig rig(s.grid);
    SCOPED_TRACE(rig.dump());
    EXPECT_EQ(holesAfterRefills(rig), s.dead);
}

const std::string kEntries = "e. e. e. e. e. e. e. e.";
const std::string kOpen = ". . . . . . . .";

INSTANTIATE_TEST_SUITE_P(
    Shapes, RefillReach,
    ::testing::Values(
        Shape{"an open board", {kEntries, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen}, {}},
        Shape{"a column without an entry",
              {"e. e. e. . e. e. e. e.", kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen},
              {4, 12, 20, 28, 36, 44, 52, 60}},
        // Under a missing cell the column is fed by slides from its neighbours.
        Shape{"a column fed only by slides",
              {"e. e. e. # e. e. e. e.", kOpen, kOpen, kOpen, kOpen, kOpen, kOpen, kOpen}, {}},
        // Row 4 column 4 has missing cells above and on both upper diagonals;
        // the cell under it is fed again by a slide.
        Shape{"a cell walled in by missing cells",
              {kEntries, kOpen, ". . # # # . . .", kOpen, kOpen, kOpen, kOpen, kOpen},
              {28}},
        Shape{"a pail and a missing cell over a corner",
              {kEntries, kOpen, "P # . . . . . .", kOpen, kOpen, kOpen, kOpen, kOpen},
              {25}},
        Shape{"a top cell without an entry over a missing cell",
              {"e. e. e. e. e. e. e. .", ". . . . . . . #", kOpen, kOpen, kOpen, kOpen, kOpen, kOpen},
              {8}},
        // Entries below a wall feed only their own column and its diagonals,
        // never the cell beside them.
        Shape{"entries beside cells under pails",
              {"# e. e. e. e. e. e. #", ". . . . . . . .", kOpen, kOpen, kOpen, ". . # P P # . .",
               ". . e. . . e. . .", kOpen},
              {52, 53}},
        Shape{"a row of ice walls nothing off",
              {kEntries, kOpen, "i. i. i. i. i. i. i. i.", kOpen, kOpen, kOpen, kOpen, kOpen}, {}}));

}  // namespace
