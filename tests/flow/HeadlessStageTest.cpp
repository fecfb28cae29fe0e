// The headless stage that tools and the benchmark play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "data/Stage.h"
#include "testkit/HeadlessFlow.h"

namespace {

TEST(HeadlessStage, GreedyPlayReachesTheStageEndWithEveryMoveSpentOrTheGoalsMet) {
    const StageTable table = loadStageTableFile(shippedStageTablePath());
    for (int id : {1, 30, 126}) {
        HeadlessStage s(table.at(id), 5);
        int moves = 0;
        while (!s.over() && moves < 100) {
            auto scored = s.scoredMoves();
            ASSERT_FALSE(scored.empty()) << "stage " << id;
            const auto best = std::max_element(scored.begin(), scored.end(),
                                               [](const auto& x, const auto& y) { return x.second < y.second; });
            s.play(best->first.first, best->first.second);
            ++moves;
        }
        s.clock.settle(15);
        EXPECT_TRUE(s.flow->settled) << "stage " << id;
        EXPECT_NE(s.ports.won, s.ports.lost) << "stage " << id;
        EXPECT_LE(moves, table.at(id).level.numberOfTurns);
    }
}

}  // namespace

namespace {

// Refills of a single kind match again after every drop; the turn must still end.
TEST(HeadlessStage, ACascadeThatWouldNeverEndIsCutAndTheTurnSettles) {
    const StageTable table = loadStageTableFile(shippedStageTablePath());
    Stage stage = table.at(1);
    stage.level.spawnableItems = {{1, 100, 0, std::nullopt}};
    for (CellCodes& cell : stage.level.boardState)
        if (cell != CellCodes{504}) cell = {0};
    HeadlessStage s(stage, 3);
    const int before = s.board.cb_remainNumberOfTurns;
    auto scored = s.scoredMoves();
    ASSERT_FALSE(scored.empty());
    s.play(scored.front().first.first, scored.front().first.second);
    s.clock.settle(900);
    EXPECT_TRUE(s.board.cb_turnOnceRound) << "the turn is still clearing";
    EXPECT_EQ(s.board.cb_remainNumberOfTurns, before - 1);
    EXPECT_FALSE(s.board.getLockScreen());
}

}  // namespace

namespace {

// Seen by a bot as "a swap that spends no move" on egg-heavy stages: a bomb
// among eggs and dirty pieces has nothing to blast, so its swap goes back
// and, as every reversed swap, spends nothing; the bots are not offered it.
TEST(HeadlessStage, ABombWithNoCleanPieceAroundGoesBackWithoutSpendingAMove) {
    const StageTable table = loadStageTableFile(shippedStageTablePath());
    HeadlessStage s(table.at(156), 6271);
    std::mt19937 bot(6271);
    auto cleanAround = [&](int cell) {
        for (int d : {-9, -8, -7, -1, 1, 7, 8, 9}) {
            const int n = cell + d;
            if (n < 1 || n > 64 || std::abs((n - 1) % 8 - (cell - 1) % 8) > 1) continue;
            if (isCleanFruitCode(s.board.cb_cgArray[n].item.cg_value)) return true;
        }
        return false;
    };
    // A drag of the bomb onto a neighbour that is no clean fruit and cannot
    // be washed into one, where no clean fruit stands around.
    auto idleBombSwap = [&]() -> std::pair<int, int> {
        for (int bomb = 1; bomb <= 64; ++bomb) {
            const ChessCell& at = s.board.cb_cgArray[bomb];
            if (at.item.cg_value != Constants::colorfulFruit || at.item.cg_move_status != WAIT_STATUS || at.isIced() ||
                at.ground() == Constants::TERRAIN_LAWN)
                continue;
            for (int n : {bomb - 8, bomb + 8, bomb % 8 == 1 ? 0 : bomb - 1, bomb % 8 == 0 ? 0 : bomb + 1}) {
                if (n < 1 || n > 64) continue;
                const ChessCell& to = s.board.cb_cgArray[n];
                const int status = to.item.cg_move_status;
                if (to.isMissing() || to.isIced() || (status != WAIT_STATUS && status != WAIT_MERGER)) continue;
                if (isCleanFruitCode(to.item.cg_value) || cleanAround(n)) continue;
                return {bomb, n};
            }
        }
        return {0, 0};
    };
    // Shuffles leave such bombs rarely: make one by hand where a fruit
    // stands on plain ground, and soil every fruit within two cells of it.
    for (int bomb = 1; bomb <= 64; ++bomb) {
        const ChessCell& at = s.board.cb_cgArray[bomb];
        if (!isCleanFruitCode(at.item.cg_value) || at.item.cg_move_status != WAIT_STATUS || at.isIced() || at.ground() != 0)
            continue;
        s.board.cb_cgArray[bomb].item.setColorfulValue(Constants::colorfulFruit);
        for (int n = 1; n <= 64; ++n) {
            auto& piece = s.board.cb_cgArray[n].item;
            if (std::abs((n - 1) / 8 - (bomb - 1) / 8) <= 2 && std::abs((n - 1) % 8 - (bomb - 1) % 8) <= 2 &&
                isCleanFruitCode(piece.cg_value))
                piece.setValue(piece.cg_value + 6);
        }
        break;
    }
    for (int moves = 0; moves < 60 && !s.over(); ++moves) {
        if (const auto [a, b] = idleBombSwap(); a != 0) {
            const auto scored = s.scoredMoves();
            EXPECT_TRUE(std::none_of(scored.begin(), scored.end(), [&](const auto& m) {
                return m.first == std::pair<int, int>{std::min(a, b), std::max(a, b)};
            })) << "the bots are offered a swap that does nothing";
            const int before = s.board.cb_remainNumberOfTurns;
            const int va = s.board.cb_cgArray[a].item.cg_value, vb = s.board.cb_cgArray[b].item.cg_value;
            s.play(a, b);
            EXPECT_EQ(s.board.cb_remainNumberOfTurns, before);
            EXPECT_EQ(s.board.cb_cgArray[a].item.cg_value, va) << "the swap went back";
            EXPECT_EQ(s.board.cb_cgArray[b].item.cg_value, vb);
            return;
        }
        const auto scored = s.scoredMoves();
        ASSERT_FALSE(scored.empty());
        const auto [a, b] = scored[bot() % scored.size()].first;
        s.play(a, b);
    }
    FAIL() << "no idle bomb to swap";
}

}  // namespace

namespace {

std::string boardText(const FruitChessBox& b) {
    std::string out;
    for (int i = 1; i <= 64; ++i) {
        const auto& item = b.cb_cgArray[i].item;
        out += std::to_string(item.cg_value) + 'x' + std::to_string(item.getGoodsCount()) + (i % 8 ? " " : "\n");
    }
    return out + "moves " + std::to_string(b.cb_remainNumberOfTurns);
}

// The idle hint fires on the player's wall clock; the refills must not
// depend on how long the player waits between swaps.
TEST(HeadlessStage, WaitingForTheIdleHintChangesNoRefill) {
    const StageTable table = loadStageTableFile(shippedStageTablePath());
    const Stage& stage = table.at(30);
    ASSERT_NE(stage.level.stealType.value_or(""), Constants::RabbitStealMode) << "a thief would act on the wait too";
    HeadlessStage waits(stage, 8), still(stage, 8);
    still.board.timers.unschedule(still.board.schedulerHandlePreTips);
    int hinted = 0;
    for (int m = 0; m < 12 && !still.over(); ++m) {
        ASSERT_EQ(boardText(waits.board), boardText(still.board)) << "before swap " << m + 1;
        waits.clock.advance(13);
        still.clock.advance(13);
        hinted += waits.board.PreTipsRandom != -1;
        const auto scored = still.scoredMoves();
        ASSERT_FALSE(scored.empty());
        const auto best = std::max_element(scored.begin(), scored.end(),
                                           [](const auto& x, const auto& y) { return x.second < y.second; });
        waits.play(best->first.first, best->first.second);
        still.play(best->first.first, best->first.second);
    }
    EXPECT_EQ(boardText(waits.board), boardText(still.board));
    EXPECT_GT(hinted, 3) << "the hint hardly ran";
}

}  // namespace
