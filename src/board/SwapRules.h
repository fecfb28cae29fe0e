#pragma once
// What a swap does with the two pieces it moves, shared by the swap itself,
// the bomb's blast and the possible-move finder, so that the finder counts
// exactly the swaps that act.

#include <vector>

#include "board/ChessCell.h"

// A drag may move the piece of this cell.
bool canSwap(const ChessCell& cell);

// The code a piece takes when a swap puts it onto this cell's ground: dirt
// soils a fruit, lawn washes it, other ground keeps it.
int codeAfterSwapOnto(const ChessCell& cell, int code);

// The cells a bomb standing in `cell` blasts: the true neighbours, diagonals
// included, that hold a clean fruit, iced or not.
std::vector<int> bombBlastCells(const CellArray& cells, int cell);

// Whether the swap that drags the piece of `from` onto `to` sets off a bomb
// that blasts at least one piece (the swap of a bomb with nothing to blast
// goes back).
bool swapBlastsBomb(const CellArray& cells, int from, int to);

// Whether some swap of the bomb in `bomb` blasts at least one piece.
bool bombCanBlast(const CellArray& cells, int bomb);
