#pragma once
// Checks that a level board lets the scripted tutorial steps happen: the
// cells a step names hold pieces whose swap matches as the step teaches,
// and an earlier step's cascade cannot reach a later step's cells.
// The level generator and the level table tests use it.

#include <array>
#include <string>
#include <vector>

#include "data/Stage.h"

namespace TutorialBoards {

using Board = std::array<CellCodes, kStageBoardCells>;

// The piece code of a cell list (0 when drawn at set-up or missing).
int pieceOf(const CellCodes& cell);
// What a piece matches with: the kind 1..6 for clean and dirty fruit, the
// code itself for eggs, 0 for pieces that never match (and unknown ones).
int matchKind(int piece);
bool isMissing(const CellCodes& cell);

// A line of three or more of one kind through the cell.
bool hasLineAt(const Board& board, int cell);
bool anyLine(const Board& board);

// The maximal lines (three or more, cells ascending) through a or b after
// their pieces are swapped; each line is a row or a column run.
struct Line {
    std::vector<int> cells;
    bool horizontal = false;
};
std::vector<Line> linesAfterSwap(const Board& board, int a, int b);

// The group of live cells (8-neighbour connected, missing cells apart) of a cell.
std::vector<int> regionOf(const Board& board, int cell);

// Faults of a tutorial stage's board (empty when the scripted steps can
// happen, and for stages without a tutorial).
std::vector<std::string> checkStage(int stageId, const Board& board);

}  // namespace TutorialBoards
