#pragma once
// Which playable cells of a stage's board can never get a piece again once
// cleared. Pieces only come from entry cells and move down: straight down,
// or one cell down-left or down-right into a cell whose own column is cut
// off above by a missing cell or a pail (pails never move or leave). Ice,
// flowers and the thief only hold a cell for a while and cut nothing off.

#include <vector>

#include "data/Stage.h"

// The cells (1..64, ascending) that no entry can ever refill.
std::vector<int> unrefillableCells(const StageLevel& level);
