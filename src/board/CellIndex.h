#pragma once
// Where a cell index lies on the board. Cells are numbered 1 to 64 row by
// row from the top left: 1 is the top left corner, 8 the top right, 57 the
// bottom left. Rows and columns count from 1; rowOf counts from the top,
// rowFromBottom from the bottom (the level table's and the finder's way).

#include "frame/Constants.h"

namespace CellIndex {

inline constexpr int kWidth = Constants::MAXWIDNUM;
inline constexpr int kHeight = Constants::MAXHEINUM;
inline constexpr int kCells = kWidth * kHeight;

constexpr bool isCell(int cell) { return cell >= 1 && cell <= kCells; }
constexpr int columnOf(int cell) { return cell % kWidth == 0 ? kWidth : cell % kWidth; }
constexpr int rowOf(int cell) { return (cell + kWidth - 1) / kWidth; }
constexpr int rowFromBottom(int cell) { return kHeight + 1 - rowOf(cell); }
// The cell at a row (from the top) and a column.
constexpr int cellAt(int row, int column) { return (row - 1) * kWidth + column; }

constexpr bool onLeftEdge(int cell) { return cell % kWidth == 1; }
constexpr bool onRightEdge(int cell) { return cell % kWidth == 0; }
constexpr bool onTopEdge(int cell) { return cell <= kWidth; }
constexpr bool onBottomEdge(int cell) { return cell > kCells - kWidth; }

// Steps to the next cell in each direction (up is towards row 1).
inline constexpr int kUp = -kWidth;
inline constexpr int kDown = kWidth;
inline constexpr int kLeft = -1;
inline constexpr int kRight = 1;

// Calls `visit` with each cell next to `cell` up, down, left and right, in
// that order, leaving out the sides off the board.
template <class Visit>
constexpr void forEachNeighbour4(int cell, Visit&& visit) {
    if (!onTopEdge(cell)) visit(cell + kUp);
    if (!onBottomEdge(cell)) visit(cell + kDown);
    if (!onLeftEdge(cell)) visit(cell + kLeft);
    if (!onRightEdge(cell)) visit(cell + kRight);
}

}  // namespace CellIndex
