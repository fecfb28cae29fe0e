/*
 * Checks the shipped stage table as game content rather than as a file format: the codes on the
 * boards, two stages in detail, the tutorial boards, where mechanics come in, how bosses are
 * spaced and whether goals can be met. The tests share one table, loaded on first use by table(),
 * and look into it through level() and the predicates boardHas, spawns and countCells. That table
 * is const, so the last test copies a board before damaging it. Several rules overlap, so changing
 * one stage's data can fail more than one test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "data/Stage.h"
#include "data/TutorialBoards.h"

namespace {

// The first call fills the static, and it is kept for the whole run. If loading or the id check
// throws, the static stays unset: that test fails and the next call tries again.
const StageTable& table() {
    static const StageTable t = [] {
        StageTable loaded = loadStageTableFile(shippedStageTablePath());
        requireStageIds(loaded, kStageTotalCount);
        return loaded;
    }();
    return t;
}

// The reference points into the static table, so a test may hold it as long as it likes.
const StageLevel& level(int id) { return table().at(id).level; }

// Looks at each code of a cell, not just the last, so {502, 3} matches both is(502) and is(3).
bool boardHas(const StageLevel& l, const std::function<bool(int)>& code) {
    return std::any_of(l.boardState.begin(), l.boardState.end(),
                       [&](const CellCodes& c) { return std::any_of(c.begin(), c.end(), code); });
}
// An entry with weight 0 is listed but does not count as spawning.
bool spawns(const StageLevel& l, const std::function<bool(int)>& code) {
    return std::any_of(l.spawnableItems.begin(), l.spawnableItems.end(),
                       [&](const SpawnableItem& s) { return s.weight > 0 && code(s.type); });
}
// Counts cells, not codes: a cell that held the code twice would add one.
int countCells(const StageLevel& l, int code) {
    return static_cast<int>(std::count_if(l.boardState.begin(), l.boardState.end(), [&](const CellCodes& c) {
        return std::find(c.begin(), c.end(), code) != c.end();
    }));
}
// Captures v by value, since the returned lambda outlives the parameter.
auto is(int v) {
    return [v](int c) { return c == v; };
}
// The dirty form of a kind is its number plus six, so 7 to 12 stand for kinds 1 to 6: a 9 is a
// dirty 3.
auto dirty = [](int c) { return c >= 7 && c <= 12; };

TEST(ShippedTable, HoldsAllStagesInTheFormat) {
    ASSERT_EQ(table().size(), 160u);
    // A code outside this set fails with its stage and cell. A new code has to be added here, and
    // to the checks below if it brings a mechanic or a goal.
    const std::set<int> known = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  502, 504,
                                 601, 701, 702, 703, 710, 711, 712, 713, 714, 717};
    for (const auto& [id, stage] : table()) {
        EXPECT_EQ(stage.id, id);
        for (int cell = 1; cell <= 64; ++cell)
            for (int code : stage.level.cell(cell)) EXPECT_TRUE(known.count(code)) << "stage " << id << " cell " << cell;
        EXPECT_GE(stage.level.numberOfTurns, 15) << id;
        EXPECT_LE(stage.level.numberOfTurns, 45) << id;
    }
}

TEST(ShippedTable, StageTenIsTheFirstBoss) {
    const StageLevel& l = level(10);
    EXPECT_EQ(l.gameMode, "meadrun_boss");
    EXPECT_EQ(l.numberOfTurns, 18);
    EXPECT_EQ(l.starlevel, (std::array<int, 3>{100, 110, 120}));
    ASSERT_EQ(l.spawnableItems.size(), 6u);
    for (const SpawnableItem& s : l.spawnableItems) {
        EXPECT_EQ(s.weight, s.type == 1 ? 30 : 100);
        EXPECT_EQ(s.maxOnBoard, 0);
    }
    // Keyed by type, so the order of the targets does not matter. Kinds 1 and 6 are listed with
    // amount 0; what is really asked for is 4 x 23 = 92 pieces in 18 turns.
    std::map<int, int> goals;
    for (const ItemTarget& t : l.itemTargets) goals[t.type] = t.amount;
    EXPECT_EQ(goals, (std::map<int, int>{{1, 0}, {2, 23}, {3, 23}, {4, 23}, {5, 23}, {6, 0}}));
    for (int cell = 1; cell <= 8; ++cell) EXPECT_EQ(l.cell(cell), (CellCodes{601, 0}));
    // Index 0 stays unused so that rows count from 1: cell 9 gives (9 - 1) / 8 + 1 = 2, cell 64
    // gives 8. Row 1 was checked above and stays 0 here.
    std::vector<int> fixedPerRow(9, 0);
    for (int cell = 9; cell <= 64; ++cell) {
        const CellCodes& c = l.cell(cell);
        // A lone 0 names no fixed piece. Whatever is left must be a single plain kind.
        if (c == CellCodes{0}) continue;
        ASSERT_EQ(c.size(), 1u) << cell;
        EXPECT_GE(c[0], 1);
        EXPECT_LE(c[0], 6);
        ++fixedPerRow[(cell - 1) / 8 + 1];
    }
    EXPECT_EQ(fixedPerRow, (std::vector<int>{0, 0, 0, 3, 5, 5, 3, 0, 0}));
    ASSERT_EQ(l.gameModeConfiguration.levelSoftCurrencyInfos.size(), 3u);
    EXPECT_EQ(l.gameModeConfiguration.levelSoftCurrencyInfos[0].input, 0);
    EXPECT_EQ(l.gameModeConfiguration.levelSoftCurrencyInfos[1].input, 1000);
    EXPECT_EQ(l.gameModeConfiguration.levelSoftCurrencyInfos[2].input, 2000);
}

TEST(ShippedTable, StageHundredHasItsPailsAndFlowers) {
    const StageLevel& l = level(100);
    EXPECT_EQ(l.gameMode, "meadrun_classic");
    EXPECT_EQ(l.numberOfTurns, 42);
    EXPECT_EQ(l.starlevel, (std::array<int, 3>{100, 130, 160}));
    ASSERT_EQ(l.spawnableItems.size(), 5u);
    const int weights[] = {80, 80, 100, 100, 100};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(l.spawnableItems[k].type, k + 1);
        EXPECT_EQ(l.spawnableItems[k].weight, weights[k]);
        EXPECT_EQ(l.spawnableItems[k].maxOnBoard, 0);
    }
    const std::vector<ItemTarget> goals = l.goals();
    ASSERT_EQ(goals.size(), 4u);
    EXPECT_EQ(goals[0].type, 701);
    // The layout below holds exactly eight 701 cells, in columns 2 and 7 of rows 3 to 6, so each
    // flower is needed.
    EXPECT_EQ(goals[0].amount, 8);
    for (int g = 1; g < 4; ++g) EXPECT_EQ(goals[g].amount, 40);
    // Kind 6 is not among the spawned kinds 1 to 5; it has to come from the 710 pails on the
    // edges, which GoalsCanBeReached allows for.
    EXPECT_EQ(goals[1].type, 6);
    EXPECT_EQ(goals[2].type, 3);
    EXPECT_EQ(goals[3].type, 4);
    for (int cell = 1; cell <= 64; ++cell) {
        const int row = (cell - 1) / 8 + 1, col = (cell - 1) % 8 + 1;
        const bool edge = col == 1 || col == 8;
        // Twelve cells: rows 1, 2, 7 and 8 of both outer columns, and the middle pair of rows 2
        // and 7. Cell 12, for one, is row 2, column 4.
        const bool missing = (edge && (row <= 2 || row >= 7)) || ((col == 4 || col == 5) && (row == 2 || row == 7));
        // The order of the branches matters: cells 1 and 8 lie in row 1 but are missing, so 504
        // must win over 601. A cell no branch takes keeps {0}.
        CellCodes expected{0};
        if (missing) expected = {504};
        else if (row == 1) expected = {601, 0};
        else if (edge && row >= 3 && row <= 6) expected = {710};
        else if ((col == 2 || col == 7) && row >= 3 && row <= 6) expected = {701};
        EXPECT_EQ(l.cell(cell), expected) << "cell " << cell;
    }
}

TEST(ShippedTable, TutorialStagesMakeEveryScriptedStepPossible) {
    for (int id : {1, 2, 3, 4, 5, 6, 12, 27, 32, 58, 71, 74, 138, 158}) {
        const std::vector<std::string> faults = TutorialBoards::checkStage(id, level(id).boardState);
        for (const std::string& f : faults) ADD_FAILURE() << "stage " << id << ": " << f;
    }
    // The fifth prop slot: evolve on the eggs stage, clean on the dirty-pieces stage.
    EXPECT_TRUE(spawns(level(27), is(702)));
    // Keeps the two lessons apart: the eggs stage has no dirty piece, on the board or among the
    // spawns, and no 717 cell.
    EXPECT_FALSE(boardHas(level(27), dirty) || boardHas(level(27), is(717)) || spawns(level(27), dirty));
    // The evolve and clean props need eggs and dirty pieces on the starting board.
    EXPECT_TRUE(boardHas(level(27), [](int c) { return c == 702 || c == 703; }));
    EXPECT_TRUE(boardHas(level(71), dirty));
    EXPECT_TRUE(level(138).hasThief());
}

TEST(ShippedTable, EachMechanicComesInAtItsTutorialAndReturns) {
    struct Mechanic {
        const char* name;
        int introducedAt;
        std::function<bool(const StageLevel&)> uses;
    };
    const Mechanic mechanics[] = {
        {"flowers", 12, [](const StageLevel& l) { return boardHas(l, is(701)); }},
        {"eggs", 27, [](const StageLevel& l) { return spawns(l, is(702)) || boardHas(l, is(702)) || boardHas(l, is(703)); }},
        {"ice", 32, [](const StageLevel& l) { return boardHas(l, is(502)); }},
        {"pails", 58, [](const StageLevel& l) { return boardHas(l, is(710)); }},
        {"dirty pieces", 71, [](const StageLevel& l) { return boardHas(l, dirty) || spawns(l, dirty); }},
        {"lawn", 74, [](const StageLevel& l) { return boardHas(l, is(711)); }},
        {"thief", 138, [](const StageLevel& l) { return l.hasThief(); }},
        {"dirt", 158, [](const StageLevel& l) { return boardHas(l, is(717)); }},
    };
    for (const Mechanic& m : mechanics) {
        // Zero means "not seen yet", which works because ids start at 1. The first match is the
        // lowest id only as long as the table is walked in ascending order.
        int first = 0, later = 0;
        for (const auto& [id, stage] : table()) {
            if (!m.uses(stage.level)) continue;
            if (first == 0) first = id;
            if (id > m.introducedAt) ++later;
        }
        EXPECT_EQ(first, m.introducedAt) << m.name;
        // Asks for two later uses, or fewer if the table ends sooner. Dirt comes in at 158, so
        // min(2, 160 - 158) = 2 and both 159 and 160 must have it.
        EXPECT_GE(later, std::min(2, 160 - m.introducedAt)) << m.name << " is not used again";
    }
}

TEST(ShippedTable, BossStagesComeAtRegularStepsWithABreatherAfter) {
    std::vector<int> bosses;
    for (const auto& [id, stage] : table())
        if (stage.level.gameMode == "meadrun_boss") bosses.push_back(id);
    // Also guards the access to bosses[1] below.
    ASSERT_GE(bosses.size(), 8u);
    EXPECT_EQ(bosses.front(), 10);
    // The first gap sets the step the others must repeat. Eight bosses from 10 up to 160 at the
    // latest leave room for a step of 21 at most.
    const int step = bosses[1] - bosses[0];
    for (std::size_t i = 1; i < bosses.size(); ++i) EXPECT_EQ(bosses[i] - bosses[i - 1], step);
    // Stage 100 is a classic stage, so the steps must pass over it. Steps of 20 do (90, 110);
    // steps of 15 would land on it with the seventh boss.
    EXPECT_EQ(std::count(bosses.begin(), bosses.end(), 100), 0);
    // Work per turn, with goals weighted by effort. Stage 10 comes to 92 / 18, about 5.1; stage
    // 100 to (8 x 3 + 120) / 42, about 3.4.
    auto demand = [](int id) {
        const StageLevel& l = level(id);
        int units = 0;
        // A flower takes three hits, a chick nine eggs.
        for (const ItemTarget& t : l.goals()) units += t.amount * (t.type <= 6 ? 1 : t.type == 701 ? 3 : 9);
        return static_cast<double>(units) / l.numberOfTurns;
    };
    for (int b : bosses) {
        // The last stage has no stage after it to compare with.
        if (b >= 160) continue;
        EXPECT_LT(demand(b + 1), demand(b)) << "stage " << b + 1 << " should ease off after the boss";
    }
}

TEST(ShippedTable, GoalsCanBeReached) {
    for (const auto& [id, stage] : table()) {
        const StageLevel& l = stage.level;
        for (const ItemTarget& t : l.goals()) {
            if (t.type >= 1 && t.type <= 6) {
                // The dirty form serves its clean kind too: a goal of kind 3 is met by a spawned
                // 9.
                const bool drops = spawns(l, [&](int c) { return c == t.type || c == t.type + 6; });
                const bool fromPails = t.type == 6 && boardHas(l, is(710));
                EXPECT_TRUE(drops || fromPails)
                    << "stage " << id << " wants kind " << t.type << " that never comes";
            } else if (t.type == 701) {
                // Flowers are counted on the starting board alone, so the goal cannot exceed the
                // cells that hold one.
                EXPECT_LE(t.amount, countCells(l, 701)) << "stage " << id;
            } else if (t.type == 704) {
                int cap = 0;
                bool unlimited = false;
                // A maxOnBoard of 0 means no limit, so one such egg entry settles the question;
                // positive limits are added up.
                for (const SpawnableItem& s : l.spawnableItems)
                    if (s.type == 702 && s.weight > 0) s.maxOnBoard > 0 ? cap += s.maxOnBoard : unlimited = true;
                // A 703 cell counts as three eggs, a 702 cell as one. Four of the first, three of
                // the second and a cap of 3 make 18, just enough for two chicks.
                const int eggs = countCells(l, 703) * 3 + countCells(l, 702) + cap;
                EXPECT_TRUE(unlimited || t.amount * 9 <= eggs) << "stage " << id << ": not enough eggs for the chicks";
            } else if (t.type == 715) {
                // Three cracked dinosaur eggs hatch one.
                EXPECT_LE(t.amount * 3, countCells(l, 714)) << "stage " << id << ": not enough dinosaur eggs";
            } else {
                // A goal type without a rule above fails, so a new one needs its own branch here.
                ADD_FAILURE() << "stage " << id << " has goal type " << t.type;
            }
        }
    }
}

// The checker itself: boards broken on purpose are caught.
TEST(TutorialBoardCheck, CatchesBoardsThatBreakTheScript) {
    struct Case {
        int stage;
        // Cell numbers count from 1 and the board from 0, hence the "- 1" in the cases. Setting
        // back() swaps the last code of a cell and keeps those before it.
        std::function<void(TutorialBoards::Board&)> breakIt;
    };
    const Case cases[] = {
        {1, [](TutorialBoards::Board& b) { b[51 - 1].back() = b[52 - 1].back(); }},  // 52 and 51 alike: no match
        {1, [](TutorialBoards::Board& b) { b[37 - 1] = {0}; }},                      // a gap in the fence
        {1, [](TutorialBoards::Board& b) { b[55 - 1].back() = 5; }},                 // only a three
        {3, [](TutorialBoards::Board& b) { b[44 - 1].back() = 2; }},                 // no cross
        {3, [](TutorialBoards::Board& b) { b[28 - 1] = {0}; }},                      // the upper field reaches down
        {2, [](TutorialBoards::Board& b) { b[36 - 1] = {504}; }},
        {6, [](TutorialBoards::Board& b) { b[37 - 1] = {502, 0}; }},
        {12, [](TutorialBoards::Board& b) { b[40 - 1] = {4}, b[23 - 1] = {5}; }},   // no flower beside the clear
        {74, [](TutorialBoards::Board& b) { b[29 - 1].back() = 3; }},                // the piece is clean
        {158, [](TutorialBoards::Board& b) { b[5 - 1] = {601, 4}; }},                // no dirt under 5
    };
    for (const Case& c : cases) {
        TutorialBoards::Board board = level(c.stage).boardState;
        // The unbroken board must pass first, or the fault found below would prove nothing about
        // the change.
        ASSERT_TRUE(TutorialBoards::checkStage(c.stage, board).empty());
        c.breakIt(board);
        EXPECT_FALSE(TutorialBoards::checkStage(c.stage, board).empty()) << "stage " << c.stage;
    }
}

}  // namespace
