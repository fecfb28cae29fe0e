/*
 * Tries swaps on the board's own cells in index order, the right neighbour before the one below,
 * and returns the first pair of cell numbers that makes a run of three. Each trial is undone
 * before the result is returned, so the board ends as it began.
 */
#pragma once
// The benchmarks' and probes' scripted player: the first swap of two plain
// pieces that lines up three, if the board has one.

#include <optional>
#include <utility>

#include "board/FruitChessBox.h"

inline std::optional<std::pair<int, int>> findFirstSwap(FruitChessBox& board) {
    auto& cells = board.cb_cgArray;
    auto value = [&](int i) {
        const ChessCell& c = cells[i];
        // 0 stands for a cell that can neither be swapped nor extend a run.
        return c.isMissing() || c.isIced() || c.item.cg_value < 1 || c.item.cg_value > 6 ? 0 : c.item.cg_value;
    };
    auto lines = [&](int i) {
        const int v = value(i), row = (i - 1) / 8, col = (i - 1) % 8;
        if (!v) return false;
        int run = 1;
        for (int c = col - 1; c >= 0 && value(row * 8 + c + 1) == v; --c) ++run;
        for (int c = col + 1; c < 8 && value(row * 8 + c + 1) == v; ++c) ++run;
        if (run >= 3) return true;
        run = 1;
        for (int r = row - 1; r >= 0 && value(r * 8 + col + 1) == v; --r) ++run;
        for (int r = row + 1; r < 8 && value(r * 8 + col + 1) == v; ++r) ++run;
        return run >= 3;
    };
    for (int a = 1; a <= 64; ++a) {
        for (int b : {a + 1, a + 8}) {
            // Cells count from 1, so 8 ends the first row and 9 starts the next: that pair is not
            // adjacent.
            if (b > 64 || (b == a + 1 && (a - 1) % 8 == 7) || !value(a) || !value(b)) continue;
            std::swap(cells[a].item.cg_value, cells[b].item.cg_value);
            const bool found = lines(a) || lines(b);
            std::swap(cells[a].item.cg_value, cells[b].item.cg_value);
            if (found) return std::make_pair(a, b);
        }
    }
    return std::nullopt;
}
