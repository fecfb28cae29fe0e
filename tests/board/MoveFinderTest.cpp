/*
 * Tests the move finder CheckEliminable in two ways. Random boards without standing lines are
 * compared with a brute-force search that tries each swap, and the groups the finder lists are
 * replayed as real swaps. Hand-drawn boards then pin down edges, ice, dirt, eggs and bombs, which
 * the random boards leave out in the case of bombs. The helpers copy the board into arrays of 65
 * entries, so that a cell number is its own index and entry 0 stays unused.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "board/CheckEliminable.h"
#include "board/BoardFixture.h"

using namespace boardtest;

namespace {

// The finder's own reading of a cell: 0 for what can neither line up nor move.
int matrixValue(const CellArray& cells, int i) {
    const ChessCell& c = cells[i];
    if (c.isMissing()) return 0;
    // The status decides before the value, so a piece that cannot move or is cleared reads as 0
    // whatever code it still carries. Frozen pieces are not caught here: they keep their value and
    // can still be part of a line.
    if (c.item.cg_move_status == UNABLE_MOVE_STATUS || c.item.cg_move_status == CLEAR_STATUS) return 0;
    const int v = c.item.cg_value;
    // Dirty and clean pieces of one fruit get the same number and so match; other codes, such as
    // eggs, match only their equals.
    return isFruitCode(v) ? fruitKind(v) : v;
}

// Counts equal neighbours outward from i in four directions; two of them on one axis make three
// with i itself. An empty cell is never in a line.
bool inLineOfThree(const std::array<int, 65>& m, int i) {
    const int v = m[i];
    if (v == 0) return false;
    // The last column has remainder 0: cell 16 is in column 8.
    const int c = i % 8 == 0 ? 8 : i % 8;
    int left = 0, right = 0, up = 0, down = 0;
    // cc follows the column so that the walk ends at the edge; without it, 9 would go on to 8 in
    // the row above.
    for (int k = i, cc = c; cc > 1 && m[k - 1] == v; --k, --cc) ++left;
    for (int k = i, cc = c; cc < 8 && m[k + 1] == v; ++k, ++cc) ++right;
    for (int k = i; k > 8 && m[k - 8] == v; k -= 8) ++up;
    // k <= 56 keeps k + 8 within the 64 cells.
    for (int k = i; k <= 56 && m[k + 8] == v; k += 8) ++down;
    // The axes are not added together: one match to the left and one above form a corner, not a
    // line.
    return left + right >= 2 || up + down >= 2;
}

// Brute force: some swap of two neighbouring free pieces lines up three.
bool oracleHasMove(const CellArray& cells) {
    std::array<int, 65> m{};
    std::array<bool, 65> free{};
    for (int i = 1; i <= 64; ++i) {
        m[i] = matrixValue(cells, i);
        // Only free pieces may be swapped. An iced one keeps its value in m, because it can still
        // complete a line where it stands.
        free[i] = m[i] != 0 && !cells[i].isIced();
    }
    for (int i = 1; i <= 64; ++i) {
        // Right and lower neighbours are enough: each pair is met once, from its lower-numbered
        // cell.
        for (int j : {i + 1, i + 8}) {
            // Skips cells below the board and the false pair of a row's end with the next row's
            // start, such as 8 and 9.
            if (j > 64 || (j == i + 1 && i % 8 == 0)) continue;
            if (!free[i] || !free[j]) continue;
            std::swap(m[i], m[j]);
            // Either of the two pieces may complete the line, so both cells are looked at.
            const bool line = inLineOfThree(m, i) || inLineOfThree(m, j);
            // Swapped back before the return and the next try, since each swap has to start from
            // the same board.
            std::swap(m[i], m[j]);
            if (line) return true;
        }
    }
    return false;
}

// A group is real when one of its pieces, swapped with a free neighbour
// outside it, makes every cell of the group one kind with the neighbour's
// cell in a line of three.
bool groupIsRealSwap(const CellArray& cells, const MoveGroup& group) {
    std::array<int, 65> m{};
    for (int i = 1; i <= 64; ++i) m[i] = matrixValue(cells, i);
    auto freeCell = [&](int i) { return m[i] != 0 && !cells[i].isIced(); };
    const std::set<int> members(group.begin(), group.end());
    // A group does not say which piece moves, so each free member is tried. For 57, 59, 60 it is
    // 57, going into 58.
    for (int mover : group) {
        if (!freeCell(mover)) continue;
        const int c = mover % 8 == 0 ? 8 : mover % 8;
        std::vector<int> around;
        if (c > 1) around.push_back(mover - 1);
        if (c < 8) around.push_back(mover + 1);
        if (mover > 8) around.push_back(mover - 8);
        if (mover <= 56) around.push_back(mover + 8);
        for (int gap : around) {
            // The gap must lie outside the group, as it is the cell the mover fills, and its piece
            // must be free to trade places.
            if (members.count(gap) || !freeCell(gap)) continue;
            std::swap(m[mover], m[gap]);
            // After the swap m[gap] holds the mover's piece, and the other members have to match
            // it. The mover's old cell is left out, since it now holds the gap's piece.
            bool same = m[gap] != 0;
            for (int cell : group)
                if (cell != mover && m[cell] != m[gap]) same = false;
            const bool ok = same && inLineOfThree(m, gap);
            std::swap(m[mover], m[gap]);
            if (ok) return true;
        }
    }
    return false;
}

// Builds a random board with the given number of fruit kinds, then recolours pieces to remove
// lines. It may still return a board with lines, so callers have to check.
CellArray randomBoard(std::mt19937& rng, int kinds) {
    std::string pieces(64, '1'), ground(64, '.');
    std::uniform_int_distribution<int> kind(1, kinds), percent(0, 99);
    for (int i = 0; i < 64; ++i) {
        // Of 100 values 4 give a flower, 2 an egg, 4 a dirty fruit and the other 90 a clean one.
        const int p = percent(rng);
        if (p < 4) pieces[i] = 'F';
        else if (p < 6) pieces[i] = 'E';
        else if (p < 10) pieces[i] = static_cast<char>('a' + kind(rng) - 1);
        else pieces[i] = static_cast<char>('0' + kind(rng));
        // A separate draw for the ground, so ice (8 in 100) and missing cells (3 in 100) fall
        // under any sort of piece.
        const int g = percent(rng);
        if (g < 8) ground[i] = 'i';
        else if (g < 11) ground[i] = '#';
    }
    CellArray cells = cellsFromGrid(pieces, ground);
    // Break every line so the board is one the game can rest on.
    for (int pass = 0; pass < 20; ++pass) {
        // Searched afresh on each pass, because a recoloured piece may complete a new line.
        const auto lines = linesOfThree(cells);
        if (lines.empty()) break;
        for (const auto& line : lines) {
            // Changing the middle piece breaks a line of three with a single change.
            auto& piece = cells[line[1]].item;
            // Moves on to the next kind and wraps round: with 3 kinds, 2 becomes 3 and 3 becomes
            // 1. A piece that is no fruit, such as an egg, is treated as kind 1.
            piece.cg_value = 1 + (fruitKind(isFruitCode(piece.cg_value) ? piece.cg_value : 1) % kinds);
            // The status is set to suit the ground, so that a recoloured piece on ice stays
            // frozen.
            piece.cg_move_status = cells[line[1]].isIced() ? FREEZE_STATUS : WAIT_STATUS;
        }
    }
    return cells;
}

}  // namespace

TEST(MoveFinder, AgreesWithBruteForceOnRandomBoards) {
    // A fixed seed repeats the same boards on each run with the same standard library, so the
    // board number in a failure can be found again.
    std::mt19937 rng(12345);
    CheckEliminable finder;
    int boards = 0, withMove = 0;
    for (int n = 0; n < 4000; ++n) {
        // n % 4 varies the kinds from 3 to 6; fewer kinds make moves likelier.
        const CellArray cells = randomBoard(rng, 3 + n % 4);
        // The brute force needs a board at rest: with a line already standing, swapping two equal
        // pieces in it would count as a move.
        if (!linesOfThree(cells).empty()) continue;
        ++boards;
        const MoveCheckResult result = finder.doCheckEliminable(&cells);
        const bool expected = oracleHasMove(cells);
        withMove += expected;
        ASSERT_EQ(result.found, expected) << "board " << n;
        // hasMove() and doCheckEliminable() must give the same answer.
        ASSERT_EQ(finder.hasMove(cells), expected) << "board " << n;
        // Checks that what is listed is a real move, not that every move is listed.
        for (const MoveGroup& group : result.groups) ASSERT_TRUE(groupIsRealSwap(cells, group)) << "board " << n;
    }
    // These totals keep the test from passing on nothing: enough boards must survive the skip, and
    // both answers, move and no move, must occur.
    EXPECT_GT(boards, 3000);
    EXPECT_GT(withMove, 100);
    EXPECT_LT(withMove, boards);
}

TEST(MoveFinder, EdgeCases) {
    // One drawn board with its answer. An empty ground string leaves the ground plain.
    struct Case {
        const char* name;
        std::string pieces;
        std::string ground;
        bool found;
        std::vector<MoveGroup> groups;  // checked when not empty
    };
    // Rows of flowers keep everything else out of play.
    auto grid = [](std::vector<std::pair<int, char>> cells) {
        std::string g(64, 'F');
        for (auto [i, c] : cells) g[static_cast<std::size_t>(i - 1)] = c;
        return g;
    };
    auto ground = [](std::vector<std::pair<int, char>> cells) {
        std::string g(64, '.');
        for (auto [i, c] : cells) g[static_cast<std::size_t>(i - 1)] = c;
        return g;
    };
    // In the pair cases the pair stands still and just the mover and the gap change places: 51
    // drops into 59 beside 57 and 58. Ice on the pair does no harm, while ice on 51 or 59 ends the
    // move. The blast also reaches diagonally: the bomb at 20, swapped with the dirty piece at 21,
    // then touches the fruit at 30, one row down and one column right.
    const std::vector<Case> cases = {
        {"no swap, no bomb", grid({{1, '1'}, {2, '1'}, {3, '2'}}), "", false, {}},
        {"X _ X X in a row", grid({{57, '1'}, {58, '2'}, {59, '1'}, {60, '1'}}), "", true, {{57, 59, 60}}},
        {"a pair with a mover above the next cell", grid({{57, '1'}, {58, '1'}, {59, '2'}, {51, '1'}}), "", true,
         {{51, 57, 58}}},
        {"bottom-row gap takes no mover from below", grid({{57, '1'}, {58, '1'}, {59, '2'}}), "", false, {}},
        {"top-row gap takes a mover from below", grid({{1, '1'}, {2, '1'}, {3, '2'}, {11, '1'}}), "", true,
         {{1, 2, 11}}},
        {"a pair in the left column, mover beyond the gap", grid({{9, '1'}, {10, '1'}, {11, '2'}, {3, '1'}}), "",
         true, {{3, 9, 10}}},
        {"an iced pair with a free diagonal mover", grid({{57, '1'}, {58, '1'}, {59, '2'}, {51, '1'}}),
         ground({{57, 'i'}, {58, 'i'}}), true, {{51, 57, 58}}},
        {"the diagonal mover iced", grid({{57, '1'}, {58, '1'}, {59, '2'}, {51, '1'}}), ground({{51, 'i'}}), false, {}},
        {"the gap iced", grid({{57, '1'}, {58, '1'}, {59, '2'}, {51, '1'}}), ground({{59, 'i'}}), false, {}},
        {"dirty and clean line up", grid({{57, 'b'}, {58, '2'}, {59, '3'}, {51, '2'}}), "", true, {}},
        {"eggs line up with eggs", grid({{57, 'E'}, {58, 'E'}, {59, '3'}, {51, 'E'}}), "", true, {}},
        {"eggs never with fruit", grid({{57, 'E'}, {58, '1'}, {59, '3'}, {51, '1'}}), "", false, {}},
        {"a flower is never a gap", grid({{57, '1'}, {58, '1'}, {51, '1'}}), "", false, {}},
        {"a missing cell is never a gap", grid({{57, '1'}, {58, '1'}, {59, '2'}, {51, '1'}}), ground({{59, '#'}}),
         false, {}},
        // A bomb is a move only when some swap of it blasts a piece: the
        // fruit it swaps with lands beside it, or the bomb lands beside one.
        {"a bomb among flowers cannot be swapped", grid({{20, 'X'}}), "", false, {}},
        {"a bomb beside a fruit blasts the fruit it swaps with", grid({{20, 'X'}, {21, '1'}}), "", true, {{20}}},
        {"a bomb among dirty pieces and eggs blasts nothing",
         grid({{20, 'X'}, {21, 'a'}, {19, 'E'}, {12, 'b'}, {28, 'c'}}), "", false, {}},
        {"a fruit swapped onto the bomb's dirt is soiled, not blasted", grid({{20, 'X'}, {21, '1'}}),
         ground({{20, 'd'}}), false, {}},
        {"a dirty piece swapped onto the bomb's lawn is washed and blasted", grid({{20, 'X'}, {21, 'a'}}),
         ground({{20, 'l'}}), true, {{20}}},
        {"the bomb moved beside a fruit blasts it", grid({{20, 'X'}, {21, 'a'}, {30, '1'}}), "", true, {{20}}},
        {"an iced fruit is blasted though it cannot be swapped", grid({{20, 'X'}, {19, 'a'}, {12, '1'}}),
         ground({{12, 'i'}}), true, {{20}}},
        {"an iced bomb cannot be swapped", grid({{20, 'X'}, {21, '1'}}), ground({{20, 'i'}}), false, {}},
        {"of two bombs the higher is listed", grid({{20, 'X'}, {21, '1'}, {40, 'X'}, {39, '2'}}), "", true, {{40}}},
        {"a bomb with nothing to blast gives way to a lower one", grid({{20, 'X'}, {21, '1'}, {40, 'X'}}), "", true,
         {{20}}},
        {"a swap into the bomb's cell sets it off and lines nothing up",
         grid({{61, 'X'}, {62, 'E'}, {63, 'E'}, {53, 'E'}}), "", false, {}},
        {"a fruit swapped into the bomb's cell beside a pair blasts, not lines up",
         grid({{57, '1'}, {58, '1'}, {59, 'X'}, {51, '1'}}), "", true, {{59}}},
        {"the thief's cell is no bomb", grid({{20, 'T'}, {21, '1'}}), "", false, {}},
        {"the bomb's group comes last", grid({{57, '1'}, {58, '2'}, {59, '1'}, {60, '1'}, {5, 'X'}, {6, '3'}}), "",
         true, {{57, 59, 60}, {5}}},
        {"a column pair with a mover left of the gap below is listed twice",
         grid({{42, '1'}, {50, '1'}, {58, '2'}, {57, '1'}}), "", true, {{42, 50, 57}, {42, 50, 57}}},
        {"X X _ X X in a row with an inner X iced", grid({{57, '1'}, {58, '1'}, {59, '2'}, {60, '1'}, {61, '1'}}),
         ground({{58, 'i'}}), true, {}},
        {"X X _ X X in a column with an inner X iced",
         grid({{57, '1'}, {49, '1'}, {41, '2'}, {33, '1'}, {25, '1'}}), ground({{49, 'i'}}), true, {}},
        {"X X _ X X in a column lists the four", grid({{57, '1'}, {49, '1'}, {41, '2'}, {33, '1'}, {25, '1'}}), "",
         true, {{25, 33, 49, 57}, {25, 33, 49}}},
    };
    // One finder serves all cases, so a result left over from an earlier board would show up here.
    CheckEliminable finder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CellArray cells = cellsFromGrid(c.pieces, c.ground);
        const MoveCheckResult result = finder.doCheckEliminable(&cells);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(finder.hasMove(cells), c.found);
        // A case that expects a move but lists no groups checks only that one is found.
        if (!c.groups.empty()) {
            EXPECT_EQ(result.groups, c.groups);
        }
        // An empty list in the table skips the comparison above, so boards without a move are
        // checked here for listing no group.
        if (!c.found) {
            EXPECT_TRUE(result.groups.empty());
        }
    }
}
