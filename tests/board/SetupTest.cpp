/*
 * Builds boards from stage records and checks the state that set-up leaves behind: pieces, ground
 * slots, sprites, spawn counts, booster and thief cells. Most tests describe a stage with a piece
 * grid and a ground grid, let a BoardRig build it, then read the board's fields directly. The rig
 * also supplies a view that records calls and a random source whose draws can be scripted, so
 * effects and weighted picks can be checked without a screen. Cells are numbered 1 to 64, while
 * grid texts and boardState start at 0, hence the many "- 1" conversions.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "board/BoardFixture.h"

using namespace boardtest;

namespace {

std::string all(char c) { return std::string(64, c); }

// Works on its own copy of the grid text and overwrites single cells. Cell numbers start at 1, so
// cell 20 changes character 19; the index is not checked, so keep numbers within 1 to 64.
std::string with(std::string g, std::vector<std::pair<int, char>> cells) {
    for (auto [i, c] : cells) g[static_cast<std::size_t>(i - 1)] = c;
    return g;
}

// Replaces the whole code list of one cell, which lets a test choose both the codes and their
// order. The other 63 cells stay '.', so their pieces are drawn from the spawn table.
Stage stageWithCell(int cell, CellCodes codes, std::vector<ItemTarget> goals = {}) {
    Stage stage = stageFromGrid(all('.'));
    stage.level.boardState[static_cast<std::size_t>(cell - 1)] = std::move(codes);
    stage.level.itemTargets = std::move(goals);
    return stage;
}

}  // namespace

TEST(BoardSetup, CellListsGiveTheirCells) {
    struct Case {
        const char* name;
        CellCodes codes;
        int value;      // -1: any drawn kind 1..6
        int prevalue;   // -1: equal to the value
        int status;
        int count;
        bool sprite;
        bool visible;
    };
    // The codes of a cell may come in either order: {502, 1} and {1, 502} must give the same
    // frozen apple. Code 504 wins over a piece code in the same list. An apple on dirt takes the
    // dirty code 7 but keeps 1 as its previous value.
    const std::vector<Case> cases = {
        {"entry with a drawn piece", {601}, -1, -1, WAIT_STATUS, 1, true, true},
        {"missing cell", {504}, 0, 0, WAIT_STATUS, 1, false, false},
        {"missing cell naming a piece too", {504, 3}, 0, 0, WAIT_STATUS, 1, false, false},
        {"ice then apple", {502, 1}, 1, 1, FREEZE_STATUS, 1, true, true},
        {"apple then ice", {1, 502}, 1, 1, FREEZE_STATUS, 1, true, true},
        {"egg under ice", {702, 502}, 702, 702, FREEZE_STATUS, 1, true, true},
        {"egg", {712}, 712, 712, WAIT_MERGER, 1, true, true},
        {"apple on dirt turns dirty", {717, 1}, 7, 1, WAIT_STATUS, 1, true, true},
        {"goal apple on lawn", {711, 1}, 1, 1, WAIT_STATUS, 3, true, true},
        {"other fruit on lawn", {711, 2}, 2, 2, WAIT_STATUS, 1, true, true},
        {"flower", {701}, 701, 701, UNABLE_MOVE_STATUS, 1, true, true},
        {"pail", {710}, 710, 710, UNABLE_MOVE_STATUS, 1, true, false},
        {"unknown code ignored", {9999}, -1, -1, WAIT_STATUS, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Apple is a goal here, which is why the apple on lawn expects a count of 3 while the
        // radish on the same ground keeps 1.
        BoardRig rig(stageWithCell(20, c.codes, {{1, 10}}));
        const ChessCell& cell = rig.board->cb_cgArray[20];
        const CustomGoodsSprite& piece = cell.item;
        if (c.value == -1) {
            EXPECT_TRUE(isCleanFruitCode(piece.cg_value)) << piece.cg_value;
        } else {
            EXPECT_EQ(piece.cg_value, c.value);
        }
        EXPECT_EQ(piece.cg_prevalue, c.prevalue == -1 ? piece.cg_value : c.prevalue);
        EXPECT_EQ(piece.cg_move_status, c.status);
        EXPECT_EQ(piece.cg_count, c.count);
        EXPECT_EQ(piece.cg_Sprite != nullptr, c.sprite);
        // Set-up must copy the ground slot into the piece, because a later move compares the
        // ground a piece came from with the ground it lands on.
        EXPECT_EQ(piece.pre_landtype, cell.landtype[3]);
        if (piece.cg_Sprite) {
            // A pail has a sprite that is hidden, so having a sprite and showing it are checked
            // separately.
            EXPECT_EQ(piece.cg_Sprite->isVisible(), c.visible);
            EXPECT_EQ(piece.cg_Sprite->getTag(), 20);
            EXPECT_EQ(piece.cg_Sprite->hasChild(kCountBadgeTag), c.count > 1);
            EXPECT_EQ(rig.board->cb_layer.getChildByTag(20), piece.cg_Sprite.get());
        } else {
            // A missing cell must not leave a child with its tag in the layer either, or a lookup
            // by tag would find a piece that the cell does not have.
            EXPECT_EQ(rig.board->cb_layer.getChildByTag(20), nullptr);
        }
    }
}

TEST(BoardSetup, ADirtyPieceOnLawnIsWashedAtTheOpeningWithItsPlusTwoShown) {
    BoardRig rig(stageWithCell(20, {711, 7}, {{1, 10}}));
    rig.board->InitCleanDirtyFruit();
    // The wash runs as a copy effect in the view. Asserting that it started comes first, since the
    // values below are read only after finishCopies has ended it: code 7 becomes 1 and the count
    // goes from 1 to 3.
    ASSERT_EQ(rig.view.count("copy:20:clear"), 1);
    rig.view.finishCopies();
    const CustomGoodsSprite& piece = rig.board->cb_cgArray[20].item;
    EXPECT_EQ(piece.cg_value, 1);
    EXPECT_EQ(piece.cg_count, 3);
    EXPECT_TRUE(piece.cg_Sprite->isVisible());
    EXPECT_TRUE(piece.cg_Sprite->hasChild(kCountBadgeTag));
    EXPECT_EQ(rig.flow.badges[20], 3);
}

TEST(BoardSetup, GroundSlotsOverlaysAndFlags) {
    // The first grid places pieces and the second places ground. The ground codes land in
    // different slots: 601 in slot 1, 502 in slot 2, and 711, 717 and 504 in slot 3.
    Stage stage = stageFromGrid(with(all('.'), {{5, 'P'}}), with(all('.'), {{1, 'e'}, {2, 'i'}, {3, 'l'}, {4, 'd'}, {9, '#'}}));
    BoardRig rig(stage);
    const auto& cells = rig.board->cb_cgArray;
    EXPECT_EQ(cells[1].landtype[1], 601);
    EXPECT_EQ(cells[2].landtype[2], 502);
    EXPECT_EQ(cells[3].landtype[3], 711);
    EXPECT_EQ(cells[4].landtype[3], 717);
    EXPECT_EQ(cells[9].landtype[3], 504);
    EXPECT_EQ(cells[10].landtype, LandSlots());
    EXPECT_TRUE(rig.board->cb_isCleanFruitProps);
    EXPECT_EQ(rig.view.count("ice:2"), 1);
    EXPECT_EQ(rig.view.count("pail:5"), 1);
    // Pails, ice and missing cells are no water targets.
    const auto& water = rig.board->cb_avaiableRmList;
    for (int i : {2, 5, 9}) EXPECT_EQ(std::count(water.begin(), water.end(), i), 0) << i;
    EXPECT_EQ(std::count(water.begin(), water.end(), 1), 1);
    EXPECT_EQ(rig.stage.statistics.size(), 1u);
    EXPECT_EQ(rig.stage.statistics[0], std::make_tuple(1, 20, 0));
    EXPECT_FALSE(rig.board->getLockScreen());
    EXPECT_EQ(rig.board->getChessModeStatus(), "chessbox_normal");
    EXPECT_EQ(rig.board->cb_maxwidnum, 8);
    EXPECT_EQ(rig.board->cb_layer.contentSize, engine::Size(640, 640));
}

// Runs 300 random boards from a fixed seed, so a failing board number can be reproduced. Lines
// made up entirely of level-placed pieces are accepted; a line with even one drawn cell fails.
TEST(BoardSetup, InitialFillNeverLeavesALineThroughADrawnCell) {
    std::mt19937 rng(99);
    for (int n = 0; n < 300; ++n) {
        // Some level-placed pieces and ground, three to six kinds.
        std::string pieces = all('.'), ground = all('.');
        std::uniform_int_distribution<int> percent(0, 99);
        // Cycles through 3, 4, 5 and 6 kinds. Fewer kinds make accidental lines likelier and so
        // put more strain on the fill.
        const int kinds = 3 + n % 4;
        for (int i = 0; i < 64; ++i) {
            const int p = percent(rng);
            if (p < 10) pieces[i] = static_cast<char>('1' + p % kinds);
            else if (p < 12) pieces[i] = 'F';
            const int g = percent(rng);
            if (g < 5) ground[i] = 'i';
            else if (g < 10) ground[i] = 'd';
            else if (g < 13) ground[i] = 'l';
            else if (g < 15) ground[i] = '#';
        }
        std::vector<SpawnableItem> spawn;
        // Kind k gets weight 10 * k, so with three kinds the weights are 10, 20 and 30. The 0
        // after the weight means no cap.
        for (int k = 1; k <= kinds; ++k) spawn.push_back({k, 10 * k, 0, std::nullopt});
        const Stage stage = stageFromGrid(pieces, ground, spawn);
        BoardRig rig(stage, static_cast<unsigned>(n));
        for (const auto& line : linesOfThree(rig.board->cb_cgArray)) {
            for (int cell : line) {
                EXPECT_NE(pieces[static_cast<std::size_t>(cell - 1)], '.')
                    << "board " << n << ": a line through drawn cell " << cell;
            }
        }
        // Every placed piece and every accepted draw counts (a restarted fill
        // counts its draws again).
        int placed = 0, drawn = 0;
        for (int i = 0; i < 64; ++i) {
            // Missing cells hold no piece, so whatever the piece grid says there must not be
            // counted.
            if (ground[i] == '#') continue;
            if (pieces[i] == '.') ++drawn;
            else if (pieces[i] != 'F') ++placed;
        }
        int counted = 0;
        for (const auto& item : rig.board->cb_HadSpawnableItem) counted += item.amount;
        // Only a lower bound holds in general, because draws from an abandoned fill stay in the
        // counters.
        EXPECT_GE(counted, placed + drawn) << "board " << n;
        if (kinds == 6 && placed == 0) {
            EXPECT_EQ(counted, drawn) << "board " << n;
        }
        // A drawn fruit on dirt shows its dirty form.
        for (int i = 1; i <= 64; ++i) {
            const ChessCell& cell = rig.board->cb_cgArray[i];
            if (cell.ground() == Constants::TERRAIN_DIRT && isFruitCode(cell.item.cg_value)) {
                EXPECT_TRUE(isDirtyFruitCode(cell.item.cg_value)) << i;
            }
        }
    }
}

TEST(BoardSetup, FillWithoutAnEscapeEndsAtItsBound) {
    // One kind only: cell 2 sits between two placed apples and can never
    // avoid a line; the fill gives up after its bound and keeps the draw.
    Stage stage = stageFromGrid(with(all('F'), {{1, '1'}, {2, '.'}, {3, '1'}}), "", {{1, 100, 0, std::nullopt}});
    BoardRig rig(stage);
    EXPECT_EQ(rig.value(2), 1);
    // Two placed apples, the first draw for cell 2, and one more draw for each restart. The
    // flowers are not in the spawn table and add nothing.
    EXPECT_EQ(rig.board->cb_HadSpawnableItem[0].amount, 2 + 1 + FruitChessBox::kFillRestartLimit);
}

TEST(BoardSetup, SpawnTableWithoutPositiveWeightIsALevelError) {
    FruitChessBox board;
    SeededRandom random(1);
    FakeClock clock;
    // The total weight decides: in the second table 5 and -5 add up to 0, so it is rejected
    // although one item has a positive weight.
    for (std::vector<SpawnableItem> spawn : {std::vector<SpawnableItem>{{1, 0, 0, std::nullopt}},
                                             std::vector<SpawnableItem>{{1, 5, 0, std::nullopt}, {2, -5, 0, std::nullopt}}}) {
        BoardInitArgs args;
        args.stageInfo = stageFromGrid(all('.'), "", {{1, 1, 0, std::nullopt}});
        args.stageInfo.level.spawnableItems = spawn;
        args.random = &random;
        args.clock = &clock;
        EXPECT_THROW(board.initData(args), std::invalid_argument);
    }
}

TEST(SpawnDraw, WeightedPickAndCaps) {
    // Weights 30, 100, ...: the running sums decide, a draw on a sum picks that item.
    BoardRig rig(stageFromGrid(all('F'), "",
                               {{1, 30, 0, std::nullopt}, {2, 100, 0, std::nullopt}, {3, 0, 0, std::nullopt},
                                {4, 100, 5, std::nullopt}}));
    FruitChessBox& board = *rig.board;
    EXPECT_EQ(board.maxWeight, 230);
    // Item 3 has weight 0 and repeats the sum 130 of item 2, so no draw can reach it: 130 still
    // belongs to item 2 and 131 already to item 4.
    EXPECT_EQ(board.cb_areaLevel, (std::vector<int>{30, 130, 130, 230}));
    struct Pick { int w, type, position; };
    // Tests both sides of each boundary. The second number of a result is the item's position in
    // the table, counted from 1.
    for (Pick p : {Pick{1, 1, 1}, Pick{30, 1, 1}, Pick{31, 2, 2}, Pick{130, 2, 2}, Pick{131, 4, 4}, Pick{230, 4, 4}}) {
        rig.random.script = {p.w};
        EXPECT_EQ(board.FruitProbabilityValueForPatch(), std::make_pair(p.type, p.position)) << p.w;
    }
    // Uncapped: one number per draw, nothing counted.
    rig.random.script = {50};
    const int before = rig.random.draws;
    EXPECT_EQ(board.FruitProbabilityValue(), 2);
    EXPECT_EQ(rig.random.draws, before + 1);
    EXPECT_EQ(board.cb_HadSpawnableItem[1].amount, 0);
    // Capped at 5 with 3 made: two more, then the pick is discarded and redrawn.
    board.cb_HadSpawnableItem[3].amount = 3;
    // Each 200 falls in item 4's range of 131 to 230. The first two raise its amount from 3 to 5,
    // the third is thrown away because the cap is reached, and the redraw 10 picks item 1.
    rig.random.script = {200, 200, 200, 10};
    EXPECT_EQ(board.FruitProbabilityValue(), 4);
    EXPECT_EQ(board.FruitProbabilityValue(), 4);
    EXPECT_EQ(board.FruitProbabilityValue(), 1);
    EXPECT_EQ(board.cb_HadSpawnableItem[3].amount, 5);
    // Every item with weight at its cap: the draw still ends.
    Stage capped = stageFromGrid(all('F'), "", {{1, 10, 1, std::nullopt}, {2, 10, 1, std::nullopt}});
    BoardRig rig2(capped);
    rig2.board->cb_HadSpawnableItem[0].amount = 1;
    rig2.board->cb_HadSpawnableItem[1].amount = 1;
    const int code = rig2.board->FruitProbabilityValue();
    EXPECT_TRUE(code == 1 || code == 2);
}

// Two entries share type 2, and both placed radishes must be credited to the first, leaving the
// second at 0. Matching is by exact code, so the egg 702 counts for its own entry.
TEST(SpawnDraw, PlacedPiecesCountForTheFirstItemOfTheirExactType) {
    Stage stage = stageFromGrid(with(all('F'), {{1, '2'}, {2, '2'}, {3, 'b'}, {4, 'E'}}), "",
                                {{2, 10, 0, std::nullopt}, {2, 10, 0, std::nullopt}, {702, 10, 0, std::nullopt}});
    BoardRig rig(stage);
    EXPECT_EQ(rig.board->cb_HadSpawnableItem[0].amount, 2);  // the dirty radish counts for none
    EXPECT_EQ(rig.board->cb_HadSpawnableItem[1].amount, 0);
    EXPECT_EQ(rig.board->cb_HadSpawnableItem[2].amount, 1);
}

TEST(BoardSetup, ThiefCandidatesAndBombBooster) {
    // Radishes: 10 clean, 11 under ice, 12 on dirt (dirty), 13 clean.
    Stage stage = stageFromGrid(with(all('F'), {{10, '2'}, {11, '2'}, {12, '2'}, {13, '2'}, {20, '.'}, {21, '.'}, {22, '.'}}),
                                with(all('.'), {{11, 'i'}, {12, 'd'}, {20, 'i'}, {21, 'l'}}));
    for (unsigned seed = 1; seed <= 20; ++seed) {
        BoardRig rig(stage, seed, /*usedBomb=*/true);
        // The bomb lands on the one drawn cell without ice and lawn.
        EXPECT_EQ(rig.value(22), 999);
        EXPECT_NE(rig.value(20), 999);
        EXPECT_NE(rig.value(21), 999);
        // Cells 10 and 13 always qualify: 11 is iced and 12 has turned dirty. Cell 21 is drawn, so
        // it joins only when the seed gives it a radish; it goes last because the list is in
        // ascending cell order.
        std::vector<int> expected = {10, 13};
        if (rig.value(21) == 2) expected.push_back(21);
        EXPECT_EQ(rig.board->cb_orangeIndexList, expected) << seed;
    }
    // No qualifying cell: no bomb, set-up goes on.
    Stage iced = stageFromGrid(with(all('F'), {{20, '.'}}), with(all('.'), {{20, 'i'}}));
    BoardRig rig(iced, 3, true);
    for (int i = 1; i <= 64; ++i) EXPECT_NE(rig.value(i), 999);
}

TEST(BoardSetup, TutorialStagesPlaceTheBombAndTheThief) {
    FakeTeachStep step;
    step.cells = std::make_pair(36, 37);
    {
        Stage stage = stageFromGrid(all('.'), "", {}, 6);
        BoardRig rig;
        // The tutorial step has to be registered before build, since set-up looks it up while
        // placing the bomb. The next block builds the same stage without a step and expects no
        // bomb at 36.
        rig.stage.tutorials[6] = &step;
        rig.build(stage);
        EXPECT_EQ(rig.value(36), 999);
    }
    {
        BoardRig rig(stageFromGrid(all('.'), "", {}, 6));
        EXPECT_NE(rig.value(36), 999);
    }
    {
        Stage stage = stageFromGrid(all('.'), "", {}, 138);
        stage.level.stealType = "rabbit";
        BoardRig rig;
        rig.stage.tutorials[138] = &step;
        rig.build(stage);
        // The step names cells 36 and 37, but the thief belongs on 38, one past the second. That
        // cell also holds code 999 and cannot be moved.
        EXPECT_EQ(rig.board->cb_pigIndex, 38);
        EXPECT_FALSE(rig.board->rabbitIsFlee);
        EXPECT_EQ(rig.value(38), 999);
        EXPECT_EQ(rig.board->cb_cgArray[38].item.cg_move_status, UNABLE_MOVE_STATUS);
        EXPECT_EQ(rig.view.count("pig"), 1);
    }
}

TEST(BoardSetup, OddLevelRecordsBuildASoundBoard) {
    // Any mix of known and unknown codes per cell, spawn tables with weight-0
    // and capped items: the set-up ends and every cell is consistent.
    std::mt19937 rng(31337);
    // 0 is listed three times to make it more frequent, and 12345 and -3 stand for codes the board
    // does not know. A cell gets up to three of these, so contradictory combinations occur too.
    const std::vector<int> codes = {0, 0, 0, 1, 2, 3, 7, 9, 502, 504, 601, 701, 702, 703, 704, 710, 711, 712, 715, 717, 999, 12345, -3};
    std::uniform_int_distribution<std::size_t> pick(0, codes.size() - 1);
    std::uniform_int_distribution<int> len(0, 3), weight(0, 50), cap(0, 4);
    for (int n = 0; n < 200; ++n) {
        Stage stage;
        stage.id = 30 + n % 3;
        for (auto& cell : stage.level.boardState) {
            cell.clear();
            for (int k = len(rng); k > 0; --k) cell.push_back(codes[pick(rng)]);
        }
        for (int type : {1, 2, 3, 4, 702}) stage.level.spawnableItems.push_back({type, weight(rng), cap(rng), std::nullopt});
        // Weight of at least 1 and no cap: this item keeps the total weight positive, so set-up
        // does not reject the table, and leaves something to draw once the others are used up.
        stage.level.spawnableItems.push_back({5, 1 + weight(rng), 0, std::nullopt});
        stage.level.itemTargets = {{1, 5}, {704, 0}};
        BoardRig rig(stage, static_cast<unsigned>(n), n % 2 == 0);
        const FruitChessBox& b = *rig.board;
        for (int i = 1; i <= 64; ++i) {
            std::string codesText;
            for (int code : stage.level.boardState[static_cast<std::size_t>(i - 1)]) codesText += std::to_string(code) + " ";
            SCOPED_TRACE(std::to_string(n) + " cell " + std::to_string(i) + ": " + codesText);
            const ChessCell& cell = b.cb_cgArray[i];
            const CustomGoodsSprite& piece = cell.item;
            if (cell.isMissing()) {
                EXPECT_EQ(piece.cg_value, 0);
                EXPECT_EQ(piece.cg_Sprite, nullptr);
                EXPECT_EQ(piece.pre_landtype, 504);
                // The checks below need a sprite, which a missing cell must not have.
                continue;
            }
            EXPECT_NE(piece.cg_value, 0);
            ASSERT_NE(piece.cg_Sprite, nullptr);
            EXPECT_EQ(b.cb_layer.getChildByTag(i), piece.cg_Sprite.get());
            if (cell.isIced()) {
                // Ice freezes a movable piece, but one that can never move, such as a flower, may
                // keep its own status under ice.
                EXPECT_TRUE(piece.cg_move_status == FREEZE_STATUS || piece.cg_move_status == UNABLE_MOVE_STATUS);
            }
        }
        // Whatever the codes were, a thief candidate must be a clean radish outside ice.
        for (int i : b.cb_orangeIndexList) {
            EXPECT_EQ(b.cb_cgArray[i].item.cg_value, 2);
            EXPECT_FALSE(b.cb_cgArray[i].isIced());
        }
    }
}
