/*
 * Turns the 64 cells into a matrix of piece codes, scans it for straight lines of three or more
 * equal codes, and decides what happens where lines share a cell. check() scans rows, then
 * columns, and hands out groups in a fixed order: row fives, column fives, rows with the column
 * that crosses them, and last the columns still left. A run that loses a cell to another group
 * goes through giveUp(), which shortens or drops it. The matrix and the lists are rebuilt by each
 * check of an array, so getFlower() describes only the latest one.
 */
#include "board/FriuteEliminate.h"

#include <algorithm>

namespace {

struct Run {
    std::vector<int> cells;  // in scan order
    int code = 0;
    bool alive = true;

    bool has(int cell) const { return std::find(cells.begin(), cells.end(), cell) != cells.end(); }
};

// A run that gives up a cell keeps the rest only when it has four or more
// cells and the cell is at one of its ends; otherwise it leaves entirely.
void giveUp(Run& run, int cell) {
    if (!run.alive || !run.has(cell)) return;
    // A four that loses an end keeps three cells, still a line; a three would keep two. Losing an
    // inner cell would split the run, so even a run of seven is dropped then.
    if (run.cells.size() >= 4 && (run.cells.front() == cell || run.cells.back() == cell)) {
        std::erase(run.cells, cell);
    } else {
        run.alive = false;
    }
}

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

MatchCheckResult FriuteEliminate::check(const CellArray* cells, const std::set<int>* moveTags) {
    // Only the pointer is kept, so the array must outlive any later check that passes null.
    if (cells) cells_ = cells;
    moveTags_ = moveTags;
    MatchCheckResult result;
    if (!cells_) return result;

    mapArray_.clear();
    flowers_.clear();
    for (auto& list : firutePosCache_) list.clear();
    dirty_.fill(false);

    for (int i = 1; i <= 64; ++i) {
        const ChessCell& cell = (*cells_)[i];
        auto [r, c] = get2_DIndex(i);
        // A skipped cell stays 0 in the cleared matrix, which breaks any line through it.
        if (cell.isMissing() || cell.item.cg_move_status == CLEAR_STATUS) continue;
        const int v = cell.item.cg_value;
        if (v == Constants::GOODSTYPE_FLOWERS || v == Constants::GOODSTYPE_PAIL) {
            flowers_.push_back(i);
        } else if (isCleanFruitCode(v)) {
            mapArray_.set(r, c, v);
            firutePosCache_[v].push_back(i);
        } else if (isDirtyFruitCode(v)) {
            // A dirty piece lines up as its clean kind: code 8 is stored as 2 and can join clean
            // 2s. It stays out of the kind's list, so a five elsewhere does not take it in.
            mapArray_.set(r, c, v - 6);
            dirty_[i] = true;
        } else if (v != Constants::colorfulFruit && v > 0) {
            // Egg-line pieces line up only with the very same code. The bomb
            // (and the thief's cell, which holds its code) reads as empty.
            mapArray_.set(r, c, v);
        }
    }

    struct Five {
        std::vector<int> cells;
        int code;
    };
    std::vector<Five> rowFives, columnFives;
    std::vector<Run> rowRuns, columnRuns;  // in scan order: by row, then left to right

    for (int r = 1; r <= 8; ++r) {
        int c = 1;
        while (c <= 8) {
            const int v = mapArray_.at(r, c);
            if (v == 0) { ++c; continue; }
            // The scan may look at column 9, which the matrix reads as 0; v is not 0 here, so the
            // loop stops there at the latest.
            int e = c;
            while (mapArray_.at(r, e + 1) == v) ++e;
            const int len = e - c + 1;
            if (len < 3) { c = e + 1; continue; }
            Run run;
            run.code = v;
            run.cells.reserve(static_cast<std::size_t>(len));
            for (int k = c; k <= e; ++k) run.cells.push_back(getRealIndex(r, k));
            const bool anyDirty = std::any_of(run.cells.begin(), run.cells.end(), [&](int i) { return dirty_[i]; });
            // One dirty piece or an egg-line code keeps a line of five or more an ordinary run,
            // which can still become a cross or a four-or-longer group.
            if (len >= 5 && v < Constants::chickenEgg && !anyDirty) {
                rowFives.push_back({run.cells, v});
            } else if (len >= 3) {
                rowRuns.push_back(std::move(run));
            }
            c = e + 1;
        }
    }
    for (int c = 1; c <= 8; ++c) {
        // Marks where this column's runs begin, so that a five drops only these and not the runs
        // of earlier columns.
        const std::size_t columnStart = columnRuns.size();
        int r = 1;
        while (r <= 8) {
            const int v = mapArray_.at(r, c);
            if (v == 0) { ++r; continue; }
            int e = r;
            while (mapArray_.at(e + 1, c) == v) ++e;
            const int len = e - r + 1;
            if (len < 3) { r = e + 1; continue; }
            Run run;
            run.code = v;
            run.cells.reserve(static_cast<std::size_t>(len));
            for (int k = r; k <= e; ++k) run.cells.push_back(getRealIndex(k, c));
            const bool anyDirty = std::any_of(run.cells.begin(), run.cells.end(), [&](int i) { return dirty_[i]; });
            if (len >= 5 && v < Constants::chickenEgg && !anyDirty) {
                columnFives.push_back({run.cells, v});
                // A column five drops the runs listed below it in its column.
                columnRuns.resize(columnStart);
            } else if (len >= 3) {
                columnRuns.push_back(std::move(run));
            }
            r = e + 1;
        }
    }

    auto makeFive = [&](const Five& five) {
        MatchGroup g;
        g.ftype = MatchGroup::kFive;
        g.fiveCombo = sorted(five.cells);
        // Holds every clean cell of the kind on the board, not just the line: five 2s in a row and
        // three more clean 2s elsewhere give eight indexes here and five in fiveCombo.
        g.array = firutePosCache_[five.code];
        result.groups.push_back(std::move(g));
    };
    for (const Five& five : rowFives) {
        makeFive(five);
        // Fives take their cells before any other run: a column of four with its end on this line
        // shrinks to three, while a column of three through it is dropped.
        for (int cell : five.cells)
            for (Run& run : columnRuns) giveUp(run, cell);
    }
    for (const Five& five : columnFives) {
        makeFive(five);
        for (int cell : five.cells)
            for (Run& run : rowRuns) giveUp(run, cell);
    }

    auto flagsOf = [&](MatchGroup& g, const Run& run) {
        g.isEgg = run.code >= Constants::chickenEgg;
        g.isDirty = g.isDirty || std::any_of(run.cells.begin(), run.cells.end(), [&](int i) { return dirty_[i]; });
    };

    for (std::size_t ri = 0; ri < rowRuns.size(); ++ri) {
        Run& row = rowRuns[ri];
        if (!row.alive) continue;
        MatchGroup g;
        g.ftype = MatchGroup::kThree;
        g.array = sorted(row.cells);
        flagsOf(g, row);
        for (int cell : row.cells) {
            for (Run& column : columnRuns) {
                if (!column.alive || !column.has(cell)) continue;
                if (g.centre == 0) {
                    g.ftype = MatchGroup::kCross;
                    g.centre = cell;
                    g.cross = sorted(column.cells);
                    g.isDirty = g.isDirty || std::any_of(column.cells.begin(), column.cells.end(),
                                                         [&](int i) { return dirty_[i]; });
                    // The column now belongs to this cross; left alive, it would be reported again
                    // by the column loop below.
                    column.alive = false;
                    for (std::size_t other = 0; other < rowRuns.size(); ++other) {
                        if (other == ri) continue;
                        for (int shared : column.cells) giveUp(rowRuns[other], shared);
                    }
                } else {
                    // One crossing per group: a further column through it
                    // gives up the shared cell, as a second row would.
                    giveUp(column, cell);
                }
            }
        }
        // Tested after the search for crossings, because a cross stays a cross however long its
        // row is.
        if (g.centre == 0 && row.cells.size() > 3) g.ftype = MatchGroup::kFourOrMore;
        result.groups.push_back(std::move(g));
    }
    // Columns still alive share no cell with a row group, since each one met above was joined or
    // made to give up the cell. Sizes are read after that, so a four cut to three counts as a
    // three.
    for (const Run& column : columnRuns) {
        if (!column.alive) continue;
        MatchGroup g;
        g.ftype = column.cells.size() > 3 ? MatchGroup::kFourOrMore : MatchGroup::kThree;
        g.array = sorted(column.cells);
        flagsOf(g, column);
        result.groups.push_back(std::move(g));
    }
    result.found = !result.groups.empty();
    return result;
}
