/*
 * Checks the numbering of the 8 by 8 board against hand-written tables: cells run from 1 to 64 row
 * by row, starting at the top left. The first test takes each sample cell to row, column and edges
 * and back again, and the second compares neighbour lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/CellIndex.h"

namespace {

TEST(CellIndexTest, CornersAndEdgesOfTheBoard) {
    const struct {
        // Rows and columns count from 1 at the top left: cell 36 is 4 * 8 + 4, so row 5, column 4.
        int cell, row, column;
        bool left, right, top, bottom;
    } cases[] = {
        {1, 1, 1, true, false, true, false},    {8, 1, 8, false, true, true, false},
        {9, 2, 1, true, false, false, false},   {16, 2, 8, false, true, false, false},
        {36, 5, 4, false, false, false, false}, {56, 7, 8, false, true, false, false},
        {57, 8, 1, true, false, false, true},   {64, 8, 8, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(CellIndex::rowOf(c.cell), c.row);
        EXPECT_EQ(CellIndex::rowFromBottom(c.cell), 9 - c.row);
        EXPECT_EQ(CellIndex::columnOf(c.cell), c.column);
        EXPECT_EQ(CellIndex::cellAt(c.row, c.column), c.cell);
        EXPECT_EQ(CellIndex::onLeftEdge(c.cell), c.left);
        EXPECT_EQ(CellIndex::onRightEdge(c.cell), c.right);
        EXPECT_EQ(CellIndex::onTopEdge(c.cell), c.top);
        EXPECT_EQ(CellIndex::onBottomEdge(c.cell), c.bottom);
    }
    // 0 and 65 are the nearest numbers outside the board on either side.
    EXPECT_FALSE(CellIndex::isCell(0));
    EXPECT_FALSE(CellIndex::isCell(65));
}

// No side neighbour wraps round to the next row, or falls off the top or
// the bottom; the order (up, down, left, right) is the order gains are listed in.
TEST(CellIndexTest, SideNeighboursStayOnTheBoard) {
    const struct {
        int cell;
        std::vector<int> neighbours;
    } cases[] = {
        {1, {9, 2}},           {8, {16, 7}},   {9, {1, 17, 10}}, {16, {8, 24, 15}},
        {36, {28, 44, 35, 37}}, {57, {49, 58}}, {64, {56, 63}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        CellIndex::forEachNeighbour4(c.cell, [&](int n) { got.push_back(n); });
        // Comparing whole vectors checks order and length too: cell 9 must give 1, 17, 10, without
        // the 8 that ends the row above.
        EXPECT_EQ(got, c.neighbours) << "cell " << c.cell;
    }
}

}  // namespace
