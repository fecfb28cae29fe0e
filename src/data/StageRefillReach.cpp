#include "data/StageRefillReach.h"

#include <algorithm>
#include <array>

namespace {

bool holds(const CellCodes& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

}  // namespace

std::vector<int> unrefillableCells(const StageLevel& level) {
    auto wall = [&](int i) { return holds(level.cell(i), 504) || holds(level.cell(i), 710); };
    auto column = [](int i) { return (i - 1) % 8; };
    // Whether the run of cells straight above `i` ends at a wall rather than
    // the top edge: only such a cell takes a piece from the side.
    auto cappedAbove = [&](int i) {
        for (int a = i - 8; a >= 1; a -= 8)
            if (wall(a)) return true;
        return false;
    };
    std::array<bool, kStageBoardCells + 1> fed{};
    // Every source lies in the row above, so one pass from the top settles it.
    for (int i = 1; i <= kStageBoardCells; ++i) {
        if (wall(i)) continue;
        if (holds(level.cell(i), 601)) {
            fed[i] = true;
            continue;
        }
        const int above = i - 8;
        if (above < 1) continue;
        if (!wall(above) && fed[above]) {
            fed[i] = true;
            continue;
        }
        if (!cappedAbove(i)) continue;
        const bool fromLeft = column(i) > 0 && !wall(above - 1) && fed[above - 1];
        const bool fromRight = column(i) < 7 && !wall(above + 1) && fed[above + 1];
        fed[i] = fromLeft || fromRight;
    }
    std::vector<int> dead;
    for (int i = 1; i <= kStageBoardCells; ++i)
        if (!wall(i) && !fed[i]) dead.push_back(i);
    return dead;
}
