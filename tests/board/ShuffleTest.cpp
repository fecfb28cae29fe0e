#include <gtest/gtest.h>

#include <random>

#include "board/BoardFixture.h"
#include "engine/director.h"
#include "engine/headless_app.h"

using namespace boardtest;

namespace {

std::string with(std::string g, std::vector<std::pair<int, char>> cells) {
    for (auto [i, c] : cells) g[static_cast<std::size_t>(i - 1)] = c;
    return g;
}

struct ShuffleRig : BoardRig {
    ShuffleRig(const std::string& pieces, const std::string& ground, unsigned seed, std::vector<ItemTarget> goals = {}) {
        random = SeededRandom(seed);
        Stage stage = stageFromGrid(std::string(64, '.'));
        stage.level.itemTargets = std::move(goals);
        build(stage);
        setCells(cellsFromGrid(pieces, ground));
        view.calls.clear();
    }
    // Lets every flight and the closing delay run.
    void settle() {
        for (int k = 0; k < 5; ++k) {
            view.finishMoves();
            view.finishCopies();
            clock.advance(0.5);
        }
    }
};

// Random boards without a line and without a move, many flowers and some
// ice, `dirt` percent of the cells on dirt.
std::vector<std::pair<std::string, std::string>> deadBoards(int wanted, int dirt = 4) {
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> percent(0, 99), kind(1, 6);
    std::vector<std::pair<std::string, std::string>> boards;
    CheckEliminable finder;
    while (static_cast<int>(boards.size()) < wanted) {
        std::string p(64, '1'), g(64, '.');
        for (int i = 0; i < 64; ++i) {
            const int r = percent(rng);
            p[i] = r < 30 ? 'F' : r < 35 ? 'E' : r < 40 ? static_cast<char>('a' + kind(rng) - 1) : static_cast<char>('0' + kind(rng));
            const int s = percent(rng);
            g[i] = s < 6 ? 'i' : s < 6 + dirt ? 'd' : s < 10 + dirt ? 'l' : s < 12 + dirt ? '#' : '.';
        }
        const CellArray cells = cellsFromGrid(p, g);
        if (!linesOfThree(cells).empty() || finder.hasMove(cells)) continue;
        boards.emplace_back(p, g);
    }
    return boards;
}

// What must hold of any board once a shuffle has settled: the hints describe
// the new arrangement, no line waits at rest, fixed cells keep their pieces,
// the movable pieces are the same kinds (some may have become the bomb), and
// each sprite is tagged with its cell and stands in it. Returns the bombs
// among the movable cells.
int expectASoundBoardAfterTheShuffle(const FruitChessBox& b, const CellArray& before) {
    EXPECT_EQ(b.getChessModeStatus(), "chessbox_normal");
    EXPECT_FALSE(b.getLockScreen());
    CheckEliminable check;
    const MoveCheckResult now = check.doCheckEliminable(&b.cb_cgArray);
    EXPECT_EQ(b.cb_isChessboxDied, now.found);
    EXPECT_EQ(b.cb_PreTipsList, now.groups);
    EXPECT_TRUE(linesOfThree(b.cb_cgArray).empty()) << "the shuffle left a line at rest";
    std::multiset<int> kindsBefore, kindsAfter;
    int bombs = 0;
    for (int i = 1; i <= 64; ++i) {
        const ChessCell& was = before[i];
        const ChessCell& is = b.cb_cgArray[i];
        if (!b.isShuffleMovable(before, i)) {
            EXPECT_EQ(is.item.cg_value, was.item.cg_value) << i;
            continue;
        }
        kindsBefore.insert(isFruitCode(was.item.cg_value) ? fruitKind(was.item.cg_value) : was.item.cg_value);
        if (is.item.cg_value == 999) ++bombs;
        else kindsAfter.insert(isFruitCode(is.item.cg_value) ? fruitKind(is.item.cg_value) : is.item.cg_value);
        EXPECT_EQ(is.item.cg_Sprite->getTag(), i);
        EXPECT_EQ(is.item.cg_Sprite->getPosition(), b.getXYWithIndex(i));
        EXPECT_EQ(is.item.cg_position, b.getXYWithIndex(i));
        EXPECT_TRUE(is.item.cg_movePath.empty());
        if (is.ground() == Constants::TERRAIN_DIRT && isFruitCode(is.item.cg_value)) {
            EXPECT_TRUE(isDirtyFruitCode(is.item.cg_value)) << i;
        }
        if (is.ground() == Constants::TERRAIN_LAWN && isFruitCode(is.item.cg_value)) {
            EXPECT_TRUE(isCleanFruitCode(is.item.cg_value)) << i;
        }
    }
    EXPECT_EQ(kindsAfter.size() + static_cast<std::size_t>(bombs), kindsBefore.size());
    return bombs;
}

}  // namespace

TEST(DeadBoard, ABoardWithAMoveIsOnlyChecked) {
    const std::string pieces = with(std::string(64, 'F'), {{57, '1'}, {58, '2'}, {59, '1'}, {60, '1'}});
    ShuffleRig rig(pieces, "", 1);
    const CellArray before = rig.board->cb_cgArray;
    rig.board->CheckChessBoxDied();
    EXPECT_TRUE(rig.board->cb_isChessboxDied);
    EXPECT_EQ(rig.board->cb_PreTipsList, (std::vector<MoveGroup>{{57, 59, 60}}));
    for (int i = 1; i <= 64; ++i) EXPECT_EQ(rig.board->cb_cgArray[i].item.cg_value, before[i].item.cg_value);
    EXPECT_EQ(rig.view.count("refresh"), 0);
}

TEST(DeadBoard, ShuffleAlwaysEndsWithAMoveAndInputOpen) {
    int shuffles = 0;
    for (const auto& [pieces, ground] : deadBoards(150)) {
        SCOPED_TRACE(pieces + " / " + ground);
        ShuffleRig rig(pieces, ground, static_cast<unsigned>(shuffles) + 1, {{1, 10}, {2, 10}});
        FruitChessBox& b = *rig.board;
        const CellArray before = b.cb_cgArray;
        b.CheckChessStatus();
        ASSERT_EQ(rig.view.count("refresh"), 1);
        ++shuffles;
        EXPECT_EQ(b.getChessModeStatus(), "chessbox_refresh");
        EXPECT_TRUE(b.getLockScreen());
        rig.settle();
        EXPECT_TRUE(CheckEliminable().doCheckEliminable(&b.cb_cgArray).found);
        EXPECT_TRUE(b.cb_isChessboxDied);
        const int bombs = expectASoundBoardAfterTheShuffle(b, before);
        EXPECT_LE(bombs, 1);  // only the attempt whose plan is used may make one
        EXPECT_EQ(rig.clock.pending(), 1u);  // only the hint timer is left
    }
    EXPECT_EQ(shuffles, 150);
}

// The flight ends the turn it follows: the window keeps drawing every frame
// while it flies, however long ago the last touch was, and slows once it lands.
TEST(DeadBoard, AShuffleInFlightWantsEveryFrameDrawnUntilItLands) {
    engine::HeadlessApp app(3);
    const engine::Director& director = engine::Director::getInstance();
    const auto [pieces, ground] = deadBoards(1).front();
    ShuffleRig rig(pieces, ground, 1);
    EXPECT_FALSE(director.isFullFrameRateWanted());
    rig.board->CheckChessStatus();
    ASSERT_FALSE(rig.view.moves.empty()) << "the pieces must fly";
    EXPECT_TRUE(director.isFullFrameRateWanted());
    rig.settle();
    EXPECT_FALSE(rig.board->getLockScreen());
    EXPECT_FALSE(director.isFullFrameRateWanted());
}

TEST(DeadBoard, ABombWithNothingToBlastIsNoMoveAndTheBoardShuffles) {
    // Above: flowers and one piece that can reach the bomb; below, a row
    // that some arrangement lines up.
    const std::string row = with(std::string(64, 'F'), {{57, '1'}, {58, '2'}, {59, '1'}, {60, '3'}, {61, '1'}});
    struct Case {
        const char* name;
        std::string pieces, ground;
        bool shuffles;
    };
    const std::vector<Case> cases = {
        {"beside a dirty piece", with(row, {{1, 'X'}, {2, 'a'}}), "", true},
        {"beside a fruit that the bomb's dirt would soil", with(row, {{1, 'X'}, {2, '4'}}),
         with(std::string(64, '.'), {{1, 'd'}}), true},
        {"beside a fruit it would blast", with(row, {{1, 'X'}, {2, '4'}}), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShuffleRig rig(c.pieces, c.ground, 9);
        FruitChessBox& b = *rig.board;
        b.CheckChessStatus();
        EXPECT_EQ(rig.view.count("refresh"), c.shuffles ? 1 : 0);
        if (!c.shuffles) {
            EXPECT_EQ(b.cb_PreTipsList, (std::vector<MoveGroup>{{1}}));
            continue;
        }
        rig.settle();
        EXPECT_FALSE(b.getLockScreen());
        CheckEliminable check;
        EXPECT_TRUE(check.doCheckEliminable(&b.cb_cgArray).found) << "the shuffle left no move";
    }
}

TEST(DeadBoard, ABoardThatAlreadyHoldsAnIdleBombShufflesSoundly) {
    // Flowers around the bomb leave it nothing to blast where it stands.
    const std::string flowers(64, 'F');
    const std::string row = with(flowers, {{57, '1'}, {58, '2'}, {59, '1'}, {60, '3'}, {61, '1'}});
    const std::string threeKinds = with(flowers, {{1, '1'}, {2, '2'}, {3, '3'}});
    struct Case {
        const char* name;
        std::string pieces, ground;
        bool flies;  // an arrangement was found
        bool move;   // a move is left after the shuffle
        int newBombsAtLeast, newBombsAtMost;
    };
    const std::vector<Case> cases = {
        {"one that flies with a row that some arrangement lines up", with(row, {{20, 'X'}}), "", true, true, 0, 1},
        // Three kinds never line up: the bomb has to land beside them.
        {"one that flies to where it can blast", with(threeKinds, {{36, 'X'}}), "", true, true, 0, 0},
        {"one held in ice, with no arrangement: a bomb that can blast is made", with(threeKinds, {{36, 'X'}}),
         with(std::string(64, '.'), {{36, 'i'}}), false, true, 1, 1},
        {"one with nowhere a bomb could blast: no second one", with(flowers, {{1, '1'}, {36, 'X'}, {64, '1'}}), "",
         false, false, 0, 0},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            ShuffleRig rig(c.pieces, c.ground, seed);
            FruitChessBox& b = *rig.board;
            ASSERT_FALSE(CheckEliminable().hasMove(b.cb_cgArray)) << "the board must start dead";
            const CellArray before = b.cb_cgArray;
            b.CheckChessStatus();
            EXPECT_EQ(!rig.view.moves.empty(), c.flies);
            rig.settle();
            const int bombsBefore = static_cast<int>(std::count_if(
                before.begin() + 1, before.end(), [](const ChessCell& cell) { return cell.item.cg_value == 999; }));
            int bombsAfter = 0;
            for (int i = 1; i <= 64; ++i) bombsAfter += rig.value(i) == 999 ? 1 : 0;
            EXPECT_GE(bombsAfter - bombsBefore, c.newBombsAtLeast);
            EXPECT_LE(bombsAfter - bombsBefore, c.newBombsAtMost);
            expectASoundBoardAfterTheShuffle(b, before);
            EXPECT_EQ(CheckEliminable().doCheckEliminable(&b.cb_cgArray).found, c.move);
        }
    }
}

TEST(DeadBoard, TheShuffleJudgesItsBombByThePiecesAsTheyLand) {
    // On dirt the flown fruits land soiled, and a bomb among them may have
    // nothing left to blast: the move and the hints must still hold after.
    int shuffles = 0;
    for (const auto& [pieces, ground] : deadBoards(200, 50)) {
        SCOPED_TRACE(pieces + " / " + ground);
        ShuffleRig rig(pieces, ground, static_cast<unsigned>(++shuffles));
        FruitChessBox& b = *rig.board;
        b.CheckChessStatus();
        rig.settle();
        CheckEliminable check;
        const MoveCheckResult now = check.doCheckEliminable(&b.cb_cgArray);
        EXPECT_EQ(b.cb_isChessboxDied, now.found);
        EXPECT_EQ(b.cb_PreTipsList, now.groups);
    }
}

TEST(DeadBoard, NoArrangementEndsWithABombAndInputOpenAtOnce) {
    // Three kinds in a row among flowers: no arrangement lines any up, but
    // a bomb beside the others has something to blast.
    ShuffleRig kinds(with(std::string(64, 'F'), {{1, '1'}, {2, '2'}, {3, '3'}}), "", 3);
    kinds.board->CheckChessStatus();
    EXPECT_FALSE(kinds.board->getLockScreen());
    EXPECT_TRUE(kinds.view.moves.empty());
    EXPECT_EQ(kinds.value(1), 999);
    EXPECT_TRUE(kinds.board->cb_isChessboxDied);
    // Two apples among flowers: no arrangement has a move and no bomb could
    // blast anything; the board stays dead (only props can help) and the
    // check ends all the same.
    ShuffleRig rig(with(std::string(64, 'F'), {{1, '1'}, {64, '1'}}), "", 3);
    FruitChessBox& b = *rig.board;
    b.CheckChessStatus();
    EXPECT_EQ(b.getChessModeStatus(), "chessbox_normal");
    EXPECT_FALSE(b.getLockScreen());
    EXPECT_TRUE(rig.view.moves.empty());
    EXPECT_TRUE(rig.value(1) == 999 || rig.value(64) == 999);
    EXPECT_FALSE(b.cb_isChessboxDied);
    // A second check makes no second bomb.
    b.CheckChessStatus();
    EXPECT_EQ(rig.value(1) + rig.value(64), 999 + 1);
    // Nothing movable at all: the check still ends.
    ShuffleRig frozen(std::string(64, 'F'), "", 3);
    frozen.board->CheckChessStatus();
    EXPECT_FALSE(frozen.board->getLockScreen());
    EXPECT_EQ(frozen.board->getChessModeStatus(), "chessbox_normal");
}

TEST(DeadBoard, CheckWaitsWhileTheBoardIsBusy) {
    const auto boards = deadBoards(1);
    struct Busy { const char* name; bool locked; bool idle; const char* mode; };
    for (Busy busy : {Busy{"locked", true, true, "chessbox_normal"}, Busy{"moving", false, false, "chessbox_normal"},
                      Busy{"prop mode", false, true, "ChessStageCartPropertyMode"}}) {
        SCOPED_TRACE(busy.name);
        ShuffleRig rig(boards[0].first, boards[0].second, 5);
        FruitChessBox& b = *rig.board;
        b.cb_lock = busy.locked;
        b.cb_turnOnceRound = busy.idle;
        b.cb_chessboxStatus = busy.mode;
        b.CheckChessStatus();
        rig.clock.tick();
        EXPECT_EQ(rig.view.count("refresh"), 0);
        EXPECT_TRUE(b.cb_deadCheckPending);
        b.lockScreen(false);
        b.SetEveryRoundFinish(true);
        b.setChessModeStatus("chessbox_normal");
        rig.clock.tick();
        EXPECT_EQ(rig.view.count("refresh"), 1);
        EXPECT_FALSE(b.cb_deadCheckPending);
    }
}

TEST(DeadBoard, GroundRuleOnTheNewCell) {
    struct Case {
        const char* name;
        char piece, ground;
        int preLand;
        int count;
        double wait;
        const char* copy;
        int valueAfter, countAfter;
    };
    const std::vector<Case> cases = {
        {"clean onto dirt", '1', 'd', 0, 3, 0.23, "dirty", 7, 1},
        {"dirty goal kind onto lawn", 'a', 'l', 717, 1, 0.2, "clear", 1, 3},
        {"dirty other kind onto lawn", 'c', 'l', 0, 1, 0.2, "clear", 3, 1},
        {"clean goal onto lawn", '1', 'l', 0, 1, 0, "", 1, 3},
        {"clean goal staying on lawn", '1', 'l', 711, 3, 0, "", 1, 3},
        {"clean from lawn onto normal", '1', '.', 711, 5, 0, "", 1, 3},
        {"clean of count 2 from lawn onto normal", '1', '.', 711, 2, 0, "", 1, 1},
        {"egg onto dirt", 'E', 'd', 0, 1, 0, "", 702, 1},
        {"dirty onto dirt", 'b', 'd', 0, 1, 0, "", 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShuffleRig rig(with(std::string(64, 'F'), {{20, c.piece}}), with(std::string(64, '.'), {{20, c.ground}}), 1,
                       {{1, 10}});
        CustomGoodsSprite& piece = rig.board->cb_cgArray[20].item;
        piece.pre_landtype = c.preLand;
        piece.cg_count = c.count;
        EXPECT_DOUBLE_EQ(rig.board->refreshChessBoxExchangeFruitFinishAnim(20), c.wait);
        if (*c.copy) {
            ASSERT_EQ(rig.view.copyTimelines.size(), 1u);
            EXPECT_EQ(rig.view.copyTimelines[0], c.copy);
            EXPECT_TRUE(rig.view.copyChanges[0].isRerfreshChess);
        }
        rig.view.finishCopies();
        EXPECT_EQ(piece.cg_value, c.valueAfter);
        EXPECT_EQ(piece.cg_count, c.countAfter);
        EXPECT_EQ(piece.pre_landtype, rig.board->cb_cgArray[20].ground());
        EXPECT_TRUE(piece.cg_Sprite->isVisible());
    }
}

TEST(DeadBoard, InputReopensAfterTheLongestGroundEffect) {
    // A dead board whose shuffle soils a piece: input opens 0.23 s after the last flight.
    for (const auto& [pieces, ground] : deadBoards(40)) {
        ShuffleRig rig(pieces, ground, 11);
        FruitChessBox& b = *rig.board;
        b.CheckChessStatus();
        rig.view.finishMoves();
        const bool soiled = std::find(rig.view.copyTimelines.begin(), rig.view.copyTimelines.end(), "dirty") !=
                            rig.view.copyTimelines.end();
        if (!soiled) continue;
        rig.clock.advance(0.22);
        EXPECT_TRUE(b.getLockScreen());
        rig.clock.advance(0.02);
        EXPECT_FALSE(b.getLockScreen());
        return;
    }
    GTEST_SKIP() << "no shuffle onto dirt among the boards";
}
