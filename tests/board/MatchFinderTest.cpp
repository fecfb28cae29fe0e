/*
 * Draws boards as 64-character grids, runs FriuteEliminate::check() on them and compares the
 * groups it returns, field by field and in order, with a table of expected ones. The table settles
 * how runs that share cells are shared out between fives, crosses, fours and threes. A second test
 * covers the list getFlower() gives after a check, the conversion between cell number and row and
 * column, and reads and writes outside the FinderMatrix.
 */
#include <gtest/gtest.h>

#include "board/FriuteEliminate.h"
#include "board/BoardFixture.h"

using namespace boardtest;

namespace {

// Flowers everywhere except the listed cells: they never line up.
std::string gridWith(const std::vector<std::pair<std::vector<int>, char>>& placed, char filler = 'F') {
    // Cells count from 1 and the string from 0, hence the i - 1 below. A cell listed twice keeps
    // its last character.
    std::string g(64, filler);
    for (const auto& [cells, c] : placed)
        for (int i : cells) g[static_cast<std::size_t>(i - 1)] = c;
    return g;
}

// One group as the table wants it. The defaults let a plain line give only its type and cells.
struct Expected {
    // In the table 2 is a clean fruit line of five or more, 3 a cross, 4 a line of four, or a
    // longer one of eggs or with a dirty piece in it, and 5 a line of three.
    int ftype;
    // For a five this holds every clean piece of the kind on the board, so 5 and 20 join 57 to 61.
    // For a cross it is the row arm alone.
    std::vector<int> array;
    // The line of five or more itself, without the pieces taken from elsewhere.
    std::vector<int> fiveCombo = {};
    // The column arm of a cross, with the shared cell in it: for the L, array is 1, 2, 3 and cross
    // is 3, 11, 19.
    std::vector<int> cross = {};
    // The cell both arms share; 0, which is no cell, when there is no cross.
    int centre = 0;
    bool isEgg = false;
    // Set by a dirty piece in either arm, so the one at 19 counts though array lists just 1, 2, 3.
    bool isDirty = false;
};

struct ShapeCase {
    const char* name;
    std::string pieces;
    std::string ground;
    // Order matters: entry k is compared with the finder's group k.
    std::vector<Expected> groups;
};

// Both ends are included: range(57, 61) is five cells. stepBy must be positive, or the loop would
// not reach b.
std::vector<int> range(int a, int b, int stepBy = 1) {
    std::vector<int> v;
    for (int i = a; i <= b; i += stepBy) v.push_back(i);
    return v;
}

}  // namespace

TEST(MatchFinder, ShapesAreFoundAndSortedAsTheGameOrdersThem) {
    // Where a run meets a five, the shared cell goes to the five and the rest must still make
    // three to stay a group. Column 41, 49, 57 through row 57 to 61 is left with two cells and
    // vanishes; with 33 added, 33, 41 and 49 remain as a three.
    const std::vector<ShapeCase> cases = {
        {"nothing", gridWith({{{1, 2}, '1'}, {{3}, '2'}}), "", {}},
        {"three", gridWith({{{1, 2, 3}, '1'}, {{4}, '2'}}), "", {{5, {1, 2, 3}}}},
        {"four", gridWith({{{1, 2, 3, 4}, '1'}}), "", {{4, {1, 2, 3, 4}}}},
        {"five takes every clean piece of its kind",
         gridWith({{range(57, 61), '3'}, {{5, 20}, '3'}}), "",
         {{2, {5, 20, 57, 58, 59, 60, 61}, range(57, 61)}}},
        {"eight in a line is one five", gridWith({{range(57, 64), '3'}}), "", {{2, range(57, 64), range(57, 64)}}},
        {"a dirty piece spoils the five",
         gridWith({{{57, 58, 60, 61}, '3'}, {{59}, 'c'}}), "", {{4, range(57, 61), {}, {}, 0, false, true}}},
        {"dirty pieces beside a five do not", gridWith({{{57, 58}, 'a'}, {{59}, '2'}, {range(60, 64), '3'}}), "",
         {{2, range(60, 64), range(60, 64)}}},
        {"five eggs are a four or more", gridWith({{range(1, 5), 'E'}}), "", {{4, range(1, 5), {}, {}, 0, true}}},
        {"eggs of two stages do not match", gridWith({{{1, 2}, 'E'}, {{3}, 'K'}}), "", {}},
        {"dirty and clean of a kind", gridWith({{{1, 3}, '1'}, {{2}, 'a'}}), "", {{5, {1, 2, 3}, {}, {}, 0, false, true}}},
        {"ice does not stop a line", gridWith({{{9, 10, 11}, '4'}}), gridWith({{{10}, 'i'}}, '.'), {{5, {9, 10, 11}}}},
        {"a missing cell breaks a line", gridWith({{{9, 11, 12}, '4'}}), gridWith({{{10}, '#'}}, '.'), {}},
        {"a cleared piece breaks a line", gridWith({{{9, 11, 12}, '1'}, {{10}, '-'}}), "", {}},
        {"a pail breaks a line", gridWith({{{9, 11, 12}, '1'}, {{10}, 'P'}}), "", {}},
        {"the bomb never lines up", gridWith({{{9, 11}, '1'}, {{10}, 'X'}}), "", {}},
        {"three bombs are no egg group", gridWith({{{9, 10, 11}, 'X'}}), "", {}},
        {"three thief cells neither", gridWith({{{9, 17, 25}, 'T'}}), "", {}},
        {"an L is one cross", gridWith({{{1, 2, 3, 11, 19}, '5'}}), "", {{3, {1, 2, 3}, {}, {3, 11, 19}, 3}}},
        {"a T is one cross", gridWith({{{1, 2, 3, 10, 18}, '5'}}), "", {{3, {1, 2, 3}, {}, {2, 10, 18}, 2}}},
        {"a dirty cell in the cross's column", gridWith({{{1, 2, 3, 11}, '5'}, {{19}, 'e'}}), "",
         {{3, {1, 2, 3}, {}, {3, 11, 19}, 3, false, true}}},
        {"a column three through a row five is absorbed", gridWith({{range(57, 61), '2'}, {{41, 49}, '2'}}), "",
         {{2, {41, 49, 57, 58, 59, 60, 61}, range(57, 61)}}},
        {"a column four through a row five keeps three", gridWith({{range(57, 61), '2'}, {{33, 41, 49}, '2'}}), "",
         {{2, {33, 41, 49, 57, 58, 59, 60, 61}, range(57, 61)}, {5, {33, 41, 49}}}},
        {"a column five drops the runs below it", gridWith({{{1, 9, 17, 25, 33}, '1'}, {{41, 49, 57}, '2'}}), "",
         {{2, {1, 9, 17, 25, 33}, {1, 9, 17, 25, 33}}}},
        {"a row keeps the runs beside its five", gridWith({{{57, 58, 59}, '2'}, {range(60, 64), '1'}}), "",
         {{2, range(60, 64), range(60, 64)}, {5, {57, 58, 59}}}},
        {"a plus of two fives", gridWith({{range(25, 29), '6'}, {{3, 11, 19, 35, 43}, '6'}}), "",
         {{2, {3, 11, 19, 25, 26, 27, 28, 29, 35, 43}, range(25, 29)},
          {2, {3, 11, 19, 25, 26, 27, 28, 29, 35, 43}, {3, 11, 19, 27, 35, 43}}}},
        {"two rows on one column: one cross, the other row is left",
         gridWith({{{3, 11, 19, 1, 2, 20, 21}, '5'}}), "", {{3, {19, 20, 21}, {}, {3, 11, 19}, 19}}},
        {"a row crossed by two columns takes one crossing",
         gridWith({{{1, 2, 3, 4, 9, 17, 12, 20}, '1'}}), "", {{3, {1, 2, 3, 4}, {}, {1, 9, 17}, 1}}},
        {"a row four ending on a column five keeps three",
         gridWith({{{41, 42, 43, 44}, '4'}, {{1, 9, 17, 25, 33}, '4'}}), "",
         {{2, {1, 9, 17, 25, 33, 41, 42, 43, 44}, {1, 9, 17, 25, 33, 41}}, {5, {42, 43, 44}}}},
        {"a row three through a column five leaves", gridWith({{{41, 42, 43}, '4'}, {{1, 9, 17, 25, 33}, '4'}}), "",
         {{2, {1, 9, 17, 25, 33, 41, 42, 43}, {1, 9, 17, 25, 33, 41}}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CellArray cells = cellsFromGrid(c.pieces, c.ground);
        FriuteEliminate finder(&cells);
        const MatchCheckResult result = finder.check();
        EXPECT_EQ(result.found, !c.groups.empty());
        // Stops the test on a different count, because the loop below indexes both lists with the
        // same k.
        ASSERT_EQ(result.groups.size(), c.groups.size());
        for (std::size_t k = 0; k < c.groups.size(); ++k) {
            const MatchGroup& got = result.groups[k];
            const Expected& want = c.groups[k];
            // The table may list the cells in any order, so a copy is sorted. The finder's own
            // array is compared as it comes and therefore has to be ascending.
            std::vector<int> wantArray = want.array;
            std::sort(wantArray.begin(), wantArray.end());
            EXPECT_EQ(got.ftype, want.ftype) << "group " << k;
            EXPECT_EQ(got.array, wantArray) << "group " << k;
            EXPECT_EQ(got.fiveCombo, want.fiveCombo) << "group " << k;
            EXPECT_EQ(got.cross, want.cross) << "group " << k;
            EXPECT_EQ(got.centre, want.centre) << "group " << k;
            EXPECT_EQ(got.isEgg, want.isEgg) << "group " << k;
            EXPECT_EQ(got.isDirty, want.isDirty) << "group " << k;
        }
    }
}

TEST(MatchFinder, FlowersAndPailsAreReportedAndIndexesConvert) {
    // The filler here is '2' and not a flower, so the pail at 10 is the one entry getFlower()
    // should return.
    const CellArray cells = cellsFromGrid(gridWith({{{1, 2}, '1'}, {{10}, 'P'}}, '2'));
    FriuteEliminate finder(&cells);
    finder.check();
    EXPECT_EQ(finder.getFlower(), (std::vector<int>{10}));

    // Rows count from the bottom here: index 10 is in the second row from the top, so r is 7 and c
    // is 2, and (8 - 7) * 8 + 2 leads back to 10.
    struct Conv { int index, r, c; };
    for (Conv conv : {Conv{1, 8, 1}, Conv{8, 8, 8}, Conv{57, 1, 1}, Conv{64, 1, 8}, Conv{10, 7, 2}}) {
        EXPECT_EQ(FriuteEliminate::get2_DIndex(conv.index), std::make_pair(conv.r, conv.c));
        EXPECT_EQ(FriuteEliminate::getRealIndex(conv.r, conv.c), conv.index);
    }
    // A row or column of 9 must give 0, not the number of some cell in another row.
    EXPECT_EQ(FriuteEliminate::getRealIndex(9, 3), 0);
    EXPECT_EQ(FriuteEliminate::getRealIndex(3, 9), 0);
    FinderMatrix m;
    // Writes outside rows and columns 1 to 8 are dropped and reads there give 0, so code looking
    // past an edge sees an empty cell.
    m.set(9, 9, 5);
    m.set(0, 3, 5);
    EXPECT_EQ(m.at(9, 9), 0);
    EXPECT_EQ(m.at(0, 3), 0);
    EXPECT_EQ(m.at(-4, 12), 0);
}
