#pragma once
// The possible-move finder: the swaps that would line up three or more (or
// set off a bomb that has something to blast), as groups of the cells each
// swap lines up.

#include <array>
#include <vector>

#include "board/ChessCell.h"
#include "board/FriuteEliminate.h"

using MoveGroup = std::vector<int>;  // cell indexes, ascending, each once

struct MoveCheckResult {
    bool found = false;               // a move (or a bomb that blasts) exists
    std::vector<MoveGroup> groups;    // in the order found; the bomb's group last
};

class CheckEliminable {
public:
    explicit CheckEliminable(const CellArray* cells = nullptr) : cb_cgArray(cells) {}

    // Checks `cells`, or the array given to the constructor when null.
    MoveCheckResult doCheckEliminable(const CellArray* cells = nullptr);

    // The flag alone, without building groups (the shuffle and the bot ask
    // this millions of times).
    bool hasMove(const CellArray& cells);

private:
    void build(const CellArray& cells);
    int crossRow(int r, int c, int x) const;
    int crossColumn(int r, int c, int x) const;
    void rowScan(std::vector<MoveGroup>* out, bool& any);
    void columnScan(std::vector<MoveGroup>* out, bool& any);

    const CellArray* cb_cgArray;
    FinderMatrix mapArray;
    std::array<std::array<bool, 10>, 10> iceArray{};
    int boom = 0;
};
