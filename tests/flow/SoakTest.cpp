// Random legal moves on every shipped stage with fixed seeds, checking the
// board after every settled turn.

#include <gtest/gtest.h>

#include <random>

#include "FlowRig.h"
#include "board/FriuteEliminate.h"
#include "data/Stage.h"

namespace {

bool swappable(const ChessCell& c) {
    return !c.isMissing() && !c.isIced() &&
           (c.item.cg_move_status == WAIT_STATUS || c.item.cg_move_status == WAIT_MERGER);
}

// Every swap of neighbours that lines up three (or moves the bomb).
std::vector<std::pair<int, int>> legalMoves(FruitChessBox& b) {
    // Looking only right and down lists each pair once, with the smaller index first.
    std::vector<std::pair<int, int>> out;
    FriuteEliminate finder;
    for (int i = 1; i <= 64; ++i) {
        for (int j : {i + 1, i + 8}) {
            // Cell 8 has no right neighbour, as 9 starts the next row, and cell 60 has none below,
            // as 68 is off the board.
            if (j > 64 || (j == i + 1 && i % 8 == 0)) continue;
            if (!swappable(b.cb_cgArray[i]) || !swappable(b.cb_cgArray[j])) continue;
            if (b.cb_cgArray[i].item.cg_value == 999 || b.cb_cgArray[j].item.cg_value == 999) {
                out.emplace_back(i, j);
                continue;
            }
            // The trial swap is made on a separate array and exchanges only the items, so the rest
            // of each cell, such as its ground, stays where it is.
            CellArray copy = b.cb_cgArray;
            std::swap(copy[i].item, copy[j].item);
            if (finder.check(&copy).found) out.emplace_back(i, j);
        }
    }
    return out;
}

struct Invariants {
    // Highest amounts seen so far by goal type, kept from turn to turn; each stage therefore needs
    // a fresh Invariants.
    std::map<int, int> goals;

    void check(FlowRig& rig, int stageId, int turn, bool shuffled) {
        SCOPED_TRACE("stage " + std::to_string(stageId) + " turn " + std::to_string(turn));
        auto& b = rig.board;
        std::set<const GoodsSprite*> sprites;
        int missing = 0;
        for (int i = 1; i <= 64; ++i) {
            const auto& c = b.cb_cgArray[i];
            if (c.isMissing()) {
                ++missing;
                continue;
            }
            // A failure here leaves only check(), not the test; the caller looks at HasFailure()
            // to stop.
            ASSERT_TRUE(c.item.cg_Sprite);
            sprites.insert(c.item.cg_Sprite.get());
            EXPECT_EQ(c.item.cg_Sprite->getTag(), i);
            EXPECT_NE(c.item.cg_Sprite->getTag(), kSwapTemporaryTag);
        }
        // The set keeps distinct sprites, so two cells sharing one make the sum fall short: 5
        // missing cells and 58 sprites give 63.
        EXPECT_EQ(static_cast<int>(sprites.size()) + missing, 64);
        EXPECT_FALSE(rig.hasLine()) << (shuffled ? "after a shuffle\n" : "") << rig.dump();
        for (int i = 1; i <= 64; ++i) {
            if (b.cb_cgArray[i].isMissing() || rig.piece(i).cg_move_status != CLEAR_STATUS) continue;
            // A hole may stay only where no piece and no entry can reach it.
            const auto [fed, top] = rig.flow->JudgeColumnIsCrimp(i);
            const int t = top < 0 ? -top : top;
            EXPECT_FALSE(fed) << "hole at " << i << "\n" << rig.dump();
            EXPECT_FALSE(b.cb_cgArray[t].isEntry()) << "hole at " << i << "\n" << rig.dump();
        }
        for (const auto& [type, t] : b.cb_HadGetItemTargets) {
            // A type seen for the first time compares against 0, the value operator[] creates;
            // after that its amount may never shrink.
            EXPECT_GE(t.amount, goals[type]);
            goals[type] = t.amount;
        }
    }
};

// The parameter is the first stage id of a batch of twenty.
class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, EveryShippedStagePlaysToItsEnd) {
    // Static, so the batches run in one process share a single load of the table.
    static const StageTable table = loadStageTableFile(shippedStageTablePath());
    const int first = GetParam();
    int bombSwaps = 0;
    for (int id = first; id < first + 20; ++id) {
        const auto it = table.find(id);
        ASSERT_NE(it, table.end());
        FlowRig rig(it->second, 1000u + static_cast<unsigned>(id), id % 2 == 1);  // odd stages: with the bomb
        rig.stage.autoBanner = true;
        rig.stage.currentStage = id;
        // Move choice has its own generator, separate from the seed given to the rig, so a stage
        // replays the same picks as long as its lists of legal moves are the same.
        std::mt19937 pick(static_cast<unsigned>(id));
        Invariants inv;
        rig.clock.settle();  // a shuffle at the start, when the board has no move
        for (int turn = 0; turn < 60; ++turn) {
            if (rig.board.getLockScreen() || rig.flow->settled) break;
            auto moves = legalMoves(rig.board);
            if (moves.empty()) {
                // With nothing to swap, the board is asked to check itself and given time to
                // settle before a second look. If there is still no move the loop ends, and the
                // stage must nevertheless count as settled below.
                rig.board.CheckChessStatus();
                rig.clock.settle();
                moves = legalMoves(rig.board);
                if (moves.empty()) break;
            }
            const auto [a, b] = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(pick)];
            // Cleared before each swap, so the shuffle count read afterwards belongs to this turn
            // alone.
            rig.view.calls.clear();
            // Read before the swap, which may move or clear both pieces.
            bombSwaps += rig.value(a) == Constants::colorfulFruit || rig.value(b) == Constants::colorfulFruit;
            rig.swap(a, b);
            rig.clock.settle();
            const bool shuffled = rig.view.count("refreshChessAnim") > 0;
            // The turn that ends the stage skips the checks below, which expect an unlocked board
            // ready for another swap.
            if (rig.flow->settled || rig.board.cb_remainNumberOfTurns <= 0) break;
            EXPECT_FALSE(rig.board.getLockScreen()) << "stage " << id << " turn " << turn;
            EXPECT_TRUE(rig.board.cb_turnOnceRound);
            inv.check(rig, id, turn, shuffled);
            if (::testing::Test::HasFailure()) return;
        }
        rig.clock.settle(15);  // a bonus game runs out
        EXPECT_TRUE(rig.flow->settled) << "stage " << id << " did not reach its end";
        rig.board.onLayerExit();
        // Counted after the exit, so calls made by onLayerExit() itself are allowed; what must not
        // happen is a timer still reaching the stage or the view during the next 20 units of clock
        // time.
        const auto stageCalls = rig.stage.calls.size();
        const auto viewCalls = rig.view.calls.size();
        rig.clock.advance(20);
        EXPECT_EQ(rig.stage.calls.size(), stageCalls) << "stage " << id;
        EXPECT_EQ(rig.view.calls.size(), viewCalls) << "stage " << id;
    }
    // Summed over the whole batch, so a single stage may pass without a bomb swap.
    EXPECT_GT(bombSwaps, 0);
}

// The starts are 20 apart to match the loop's range, covering stages 1 to 160 with no gap or
// overlap; change the step and the batch size together.
INSTANTIATE_TEST_SUITE_P(Stages, Soak, ::testing::Values(1, 21, 41, 61, 81, 101, 121, 141));

}  // namespace
