#include "board/SwapRules.h"

#include "board/CellIndex.h"

namespace {

// The cells next to `cell`, diagonals included, that lie on the board.
template <class Visit>
void forEachNeighbour8(int cell, Visit visit) {
    const int row = CellIndex::rowOf(cell), column = CellIndex::columnOf(cell);
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            const int r = row + dr, c = column + dc;
            if (r < 1 || r > CellIndex::kHeight || c < 1 || c > CellIndex::kWidth) continue;
            visit(CellIndex::cellAt(r, c));
        }
}

}  // namespace

bool canSwap(const ChessCell& cell) {
    const int status = cell.item.cg_move_status;
    return !cell.isMissing() && status != UNABLE_MOVE_STATUS && status != FREEZE_STATUS && status != CLEAR_STATUS;
}

int codeAfterSwapOnto(const ChessCell& cell, int code) {
    if (!isFruitCode(code)) return code;
    if (cell.ground() == Constants::TERRAIN_DIRT) return fruitKind(code) + 6;
    if (cell.ground() == Constants::TERRAIN_LAWN) return fruitKind(code);
    return code;
}

std::vector<int> bombBlastCells(const CellArray& cells, int cell) {
    std::vector<int> out;
    forEachNeighbour8(cell, [&](int n) {
        // Ascending offsets, as the blast's record lists them.
        if (!cells[n].isMissing() && isCleanFruitCode(cells[n].item.cg_value)) out.push_back(n);
    });
    return out;
}

bool swapBlastsBomb(const CellArray& cells, int from, int to) {
    if (!canSwap(cells[from]) || !canSwap(cells[to])) return false;
    // After the swap `from` holds the piece of `to` and the other way round;
    // the swap's end looks for the bomb in `from` first.
    const int atFrom = codeAfterSwapOnto(cells[from], cells[to].item.cg_value);
    const int atTo = codeAfterSwapOnto(cells[to], cells[from].item.cg_value);
    const int bomb = atFrom == Constants::colorfulFruit ? from : atTo == Constants::colorfulFruit ? to : 0;
    if (bomb == 0) return false;
    bool blasts = false;
    forEachNeighbour8(bomb, [&](int n) {
        if (blasts || cells[n].isMissing()) return;
        const int code = n == from ? atFrom : n == to ? atTo : cells[n].item.cg_value;
        blasts = isCleanFruitCode(code);
    });
    return blasts;
}

bool bombCanBlast(const CellArray& cells, int bomb) {
    bool blasts = false;
    // A drag reaches the four side neighbours.
    CellIndex::forEachNeighbour4(bomb, [&](int n) {
        blasts = blasts || swapBlastsBomb(cells, bomb, n) || swapBlastsBomb(cells, n, bomb);
    });
    return blasts;
}
