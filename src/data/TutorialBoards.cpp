/*
 * Checks that a stage's starting board fits the fixed moves its tutorial relies on, and returns
 * the faults as text. checkStage() picks the tests by stage id, and they rest on two readings of
 * the board. linesAfterSwap() reduces cells to match kinds, swaps two and collects runs of three
 * or more; regionOf() finds the cells joined together, which tells whether one step's cascade
 * could disturb a later step. Cells are numbered 1 to 64 row by row while the arrays start at 0,
 * hence the cell - 1 throughout.
 */
#include "data/TutorialBoards.h"

#include <algorithm>
#include <set>

namespace TutorialBoards {

namespace {

constexpr int ICE = 502, MISSING = 504, LAWN = 711, DIRT = 717, FLOWER = 701;

int rowOf(int cell) { return (cell - 1) / 8; }
int colOf(int cell) { return (cell - 1) % 8; }
bool has(const CellCodes& c, int code) { return std::find(c.begin(), c.end(), code) != c.end(); }

// Kind 0 means the cell cannot be part of a run: it is missing, holds no fixed piece, or holds one
// that matches nothing. Ice is not looked at, so an iced fruit still counts.
std::array<int, 64> kinds(const Board& board) {
    std::array<int, 64> k{};
    for (int i = 0; i < 64; ++i) k[i] = isMissing(board[i]) ? 0 : matchKind(pieceOf(board[i]));
    return k;
}

// The run of one kind through a cell along one axis.
std::vector<int> runThrough(const std::array<int, 64>& k, int cell, bool horizontal) {
    // Without this test, neighbouring cells of kind 0 would form a run of their own.
    const int kind = k[cell - 1];
    if (kind == 0) return {};
    const int step = horizontal ? 1 : 8;
    // Stops a horizontal run from wrapping: cells 8 and 9 are neighbours by number but lie in
    // different rows. Vertical steps of 8 need just the 1..64 bounds.
    auto sameLine = [&](int from, int to) { return horizontal ? rowOf(from) == rowOf(to) : true; };
    int first = cell;
    while (first - step >= 1 && sameLine(first, first - step) && k[first - step - 1] == kind) first -= step;
    std::vector<int> run;
    // Walking up from the first cell gives ascending order whichever cell was asked for, so
    // linesAfterSwap() can compare runs directly.
    for (int c = first; c <= 64 && sameLine(first, c) && k[c - 1] == kind; c += step) run.push_back(c);
    return run;
}

std::string cellName(int cell) { return "cell " + std::to_string(cell); }

// A piece a tap or a bomb can work on: a fruit or a drawn piece, not iced.
bool isPlainPiece(const CellCodes& c) {
    if (isMissing(c) || has(c, ICE)) return false;
    const int p = pieceOf(c);
    // pieceOf() gives 0 when the board fixes no piece, which is accepted; flowers, pails and other
    // special pieces are not.
    return p == 0 || (p >= 1 && p <= 12);
}

bool isFruit(int piece) { return piece >= 1 && piece <= 12; }
bool isDirtyFruit(int piece) { return piece >= 7 && piece <= 12; }

void needPlain(const Board& b, std::vector<std::string>& faults, std::initializer_list<int> cells) {
    for (int cell : cells)
        if (!isPlainPiece(b[cell - 1])) faults.push_back(cellName(cell) + " must hold a plain piece without ice");
}

std::set<int> cellsOf(const std::vector<Line>& lines) {
    std::set<int> out;
    for (const Line& l : lines) out.insert(l.cells.begin(), l.cells.end());
    return out;
}

// Takes every cell joined to an earlier one as reachable by its cascade, which errs on the strict
// side. The two steps pass when missing cells separate them.
bool apart(const Board& b, const std::set<int>& earlier, const std::set<int>& later) {
    for (int cell : earlier) {
        const std::vector<int> region = regionOf(b, cell);
        for (int c : later)
            if (std::find(region.begin(), region.end(), c) != region.end()) return false;
    }
    return true;
}

// A fixed swap step: both cells hold fixed fruit and the swap matches.
std::vector<Line> swapStep(const Board& b, int a, int c, std::vector<std::string>& faults) {
    // Adds its faults but still returns the lines, so the caller can go on and report more in one
    // run.
    for (int cell : {a, c})
        if (!isFruit(pieceOf(b[cell - 1])) || has(b[cell - 1], ICE))
            faults.push_back(cellName(cell) + " must hold a placed fruit without ice");
    std::vector<Line> lines = linesAfterSwap(b, a, c);
    if (lines.empty()) faults.push_back("swapping " + std::to_string(a) + " and " + std::to_string(c) + " matches nothing");
    return lines;
}

}  // namespace

bool isMissing(const CellCodes& cell) { return has(cell, MISSING); }

// Returns the first piece code in the cell and passes over layers such as ice or lawn: {711, 8}
// gives 8.
int pieceOf(const CellCodes& cell) {
    for (int code : cell)
        if ((code >= 1 && code <= 12) || code == 701 || code == 710 || code == 702 || code == 703 ||
            (code >= 712 && code <= 714))
            return code;
    return 0;
}

int matchKind(int piece) {
    // Fruits 7 to 12 match their counterparts 1 to 6: piece 8 gives (8 - 1) % 6 + 1 = 2, the same
    // kind as piece 2.
    if (piece >= 1 && piece <= 12) return (piece - 1) % 6 + 1;
    if (piece == 702 || piece == 703 || (piece >= 712 && piece <= 714)) return piece;
    return 0;
}

bool hasLineAt(const Board& board, int cell) {
    const auto k = kinds(board);
    return runThrough(k, cell, true).size() >= 3 || runThrough(k, cell, false).size() >= 3;
}

bool anyLine(const Board& board) {
    for (int cell = 1; cell <= 64; ++cell)
        if (hasLineAt(board, cell)) return true;
    return false;
}

std::vector<Line> linesAfterSwap(const Board& board, int a, int b) {
    auto k = kinds(board);
    // Swaps kinds in a local copy, so the board stays as it was and nothing falls or refills. Both
    // cells must be in 1..64.
    std::swap(k[a - 1], k[b - 1]);
    std::vector<Line> out;
    for (int cell : {a, b})
        for (bool horizontal : {true, false}) {
            std::vector<int> run = runThrough(k, cell, horizontal);
            if (run.size() < 3) continue;
            // When both swapped cells hold the same kind and lie in one run, that run is found
            // from each of them; it is kept once.
            const bool seen = std::any_of(out.begin(), out.end(), [&](const Line& l) { return l.cells == run; });
            if (!seen) out.push_back({run, horizontal});
        }
    return out;
}

// A flood fill over cells that are not missing, returned in ascending order, or empty when the
// start cell is missing.
std::vector<int> regionOf(const Board& board, int cell) {
    std::vector<int> region;
    if (isMissing(board[cell - 1])) return region;
    std::vector<bool> seen(65, false);
    std::vector<int> todo{cell};
    seen[cell] = true;
    while (!todo.empty()) {
        const int c = todo.back();
        todo.pop_back();
        region.push_back(c);
        // Diagonal neighbours count as joined, because pieces can also slide down-left or
        // down-right.
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = rowOf(c) + dr, col = colOf(c) + dc;
                if (r < 0 || r > 7 || col < 0 || col > 7) continue;
                const int n = r * 8 + col + 1;
                if (!seen[n] && !isMissing(board[n - 1])) {
                    // Marked when queued rather than when visited, so a cell reached from several
                    // neighbours is listed once.
                    seen[n] = true;
                    todo.push_back(n);
                }
            }
    }
    std::sort(region.begin(), region.end());
    return region;
}

std::vector<std::string> checkStage(int stageId, const Board& b) {
    std::vector<std::string> faults;
    // These five ids are the ones whose cases call swapStep(). A new stage with a fixed swap needs
    // its id here too.
    if (anyLine(b) && (stageId == 1 || stageId == 3 || stageId == 12 || stageId == 74 || stageId == 158))
        faults.push_back("a line of three stands on the starting board");
    switch (stageId) {
        case 1: {
            const auto first = swapStep(b, 52, 51, faults);
            // Tested on the starting board, not on the one left by the first swap. That holds only
            // if the first cascade leaves these cells alone, which apart() checks below.
            const auto second = swapStep(b, 46, 47, faults);
            if (first.size() != 1) faults.push_back("swapping 52 and 51 should make one line");
            // The size test comes first, so front() is not called on an empty list.
            if (second.size() != 1 || second.front().cells.size() != 4)
                faults.push_back("swapping 46 and 47 should make one four");
            std::set<int> later = cellsOf(second);
            // The swapped cells are added because one of them may lie outside the matched line and
            // still has to stay in place.
            later.insert({46, 47});
            std::set<int> earlier = cellsOf(first);
            earlier.insert({51, 52});
            if (!apart(b, earlier, later)) faults.push_back("the first swap's cascade can reach the second swap's cells");
            break;
        }
        case 2: needPlain(b, faults, {36}); break;
        case 3: {
            if (!isPlainPiece(b[11 - 1])) faults.push_back("cell 11 must hold a plain piece for the cart");
            const auto lines = swapStep(b, 45, 37, faults);
            // Two lines of different direction that share one cell: 3 and 3 cover 5 cells. An L or
            // T shape passes as well.
            const bool cross = lines.size() == 2 && lines[0].horizontal != lines[1].horizontal &&
                               cellsOf(lines).size() == lines[0].cells.size() + lines[1].cells.size() - 1;
            if (!cross) faults.push_back("swapping 45 and 37 should make a cross");
            // The whole of row 2, cells 9 to 16, stands for what the cart at cell 11 sets moving
            // before the cross is swapped.
            std::set<int> row2;
            for (int c = 9; c <= 16; ++c)
                if (!isMissing(b[c - 1])) row2.insert(c);
            std::set<int> later = cellsOf(lines);
            later.insert({37, 45});
            if (!apart(b, row2, later)) faults.push_back("the cart's cascade can reach the cross");
            break;
        }
        case 5: needPlain(b, faults, {35}); break;
        case 6: needPlain(b, faults, {36, 37}); break;
        case 12: {
            const auto lines = swapStep(b, 39, 38, faults);
            bool besideFlower = false;
            for (int cell : cellsOf(lines))
                for (int n : {cell - 8, cell + 8, cell - 1, cell + 1}) {
                    // Drops neighbours off the board or across a row end: cell 9 has no left
                    // neighbour, although cell 8 exists.
                    if (n < 1 || n > 64 || (n == cell - 1 && colOf(cell) == 0) || (n == cell + 1 && colOf(cell) == 7))
                        continue;
                    besideFlower = besideFlower || pieceOf(b[n - 1]) == FLOWER;
                }
            if (!besideFlower) faults.push_back("swapping 39 and 38 should clear a cell beside a flower");
            break;
        }
        case 74:
        case 158: {
            // a is the cell the piece leaves and c the one it lands on: 29 down to 37 in stage 74,
            // 6 left to 5 in stage 158.
            const int a = stageId == 74 ? 29 : 6, c = stageId == 74 ? 37 : 5;
            const int ground = stageId == 74 ? LAWN : DIRT;
            swapStep(b, a, c, faults);
            if (!has(b[c - 1], ground) || has(b[a - 1], ground))
                faults.push_back(cellName(c) + " must be " + (stageId == 74 ? "lawn" : "dirt") + " and " +
                                 cellName(a) + " not");
            const int moving = pieceOf(b[a - 1]);
            // Stage 74 needs a fruit from 7 to 12 moved onto lawn, stage 158 one from 1 to 6 moved
            // onto dirt.
            if (stageId == 74 ? !isDirtyFruit(moving) : (isDirtyFruit(moving) || !isFruit(moving)))
                faults.push_back(cellName(a) + (stageId == 74 ? " must hold a dirty piece" : " must hold a clean piece"));
            // swapStep() is content with a line at either cell, which may come from the piece
            // going the other way. This asks for a line through c.
            bool movedPieceMatches = false;
            for (const Line& l : linesAfterSwap(b, a, c))
                movedPieceMatches = movedPieceMatches || std::find(l.cells.begin(), l.cells.end(), c) != l.cells.end();
            if (!movedPieceMatches) faults.push_back("the piece moved onto " + cellName(c) + " must match there");
            break;
        }
        case 138:
            if (isMissing(b[38 - 1])) faults.push_back("cell 38 must be on the board for the thief");
            break;
        default: break;
    }
    // An empty list means no fault was found; a stage id without a case gives that as well.
    return faults;
}

}  // namespace TutorialBoards
