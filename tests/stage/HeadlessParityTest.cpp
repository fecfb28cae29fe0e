// The test kit's headless stage plays what the play screen plays: opened
// with the same seed and given the same swaps, both boards stay the same
// cell for cell, on a stage whose pails spill water jets and on one whose
// lawn washes the dirty pieces it starts with.

#include "StageFixture.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "testkit/HeadlessFlow.h"

namespace {

constexpr float kBoardY = 176;

std::string describe(const FruitChessBox& b) {
    std::ostringstream out;
    for (int i = 1; i <= 64; ++i) {
        const auto& c = b.cb_cgArray[i];
        out << c.item.cg_value << 'x' << c.item.getGoodsCount() << '/' << c.ground() << (i % 8 ? ' ' : '\n');
    }
    out << "moves " << b.cb_remainNumberOfTurns << ", goals";
    for (const auto& [type, goal] : b.cb_HadGetItemTargets) out << ' ' << type << ':' << goal.amount;
    return out.str();
}

// The swap that clears most, first of equals (the same on equal boards);
// with `towardSides`, swaps near the side columns first, where stage 100's
// flowers and pails stand.
std::pair<int, int> bestSwap(HeadlessStage& h, bool towardSides) {
    const auto scored = h.scoredMoves();
    if (scored.empty()) return {0, 0};
    auto worth = [towardSides](const auto& m) {
        const int column = (m.first.first - 1) % 8;
        const int side = std::min(column, 7 - column);
        return m.second + (towardSides ? 10 * (3 - side) : 0);
    };
    return std::max_element(scored.begin(), scored.end(),
                            [&](const auto& x, const auto& y) { return worth(x) < worth(y); })
        ->first;
}

int blueberriesOnBoard(const FruitChessBox& b) {
    int n = 0;
    for (int i = 1; i <= 64; ++i) n += b.cb_cgArray[i].item.cg_value == 6 || b.cb_cgArray[i].item.cg_value == 12;
    return n;
}

}  // namespace

class HeadlessParityTest : public StageTest {
protected:
    void TearDown() override {
        headless.reset();
        screen.reset();
        StageTest::TearDown();
    }
    // Opens `stageId` on the play screen and headless with the same seed.
    void openBoth(int stageId, unsigned seed) {
        engine::random().setSeed(seed);
        screen = openAndSettle(stageId);
        headless = std::make_unique<HeadlessStage>(*StageDataPlayer::instance().stageInfoForId(stageId), seed);
        // From here each board draws from its own copy of one sequence: the
        // screen's shared source also feeds the presentation. The idle hints
        // stay on: they tick on clocks the two cannot share, and take none
        // of these draws.
        screen->fruitChessBox->random = &screenDraws;
        headless->board.random = &headlessDraws;
    }
    void swapOnScreen(int a, int b) {
        const auto pa = screen->fruitChessBox->getXYWithIndex(a), pb = screen->fruitChessBox->getXYWithIndex(b);
        app->touchDown({pa.x, pa.y + kBoardY});
        app->step();
        app->touchMove({pb.x, pb.y + kBoardY});
        app->step();
        app->touchUp({pb.x, pb.y + kBoardY});
        auto& board = *screen->fruitChessBox;
        for (int t = 0; t < 60 && !board.getLockScreen(); ++t) app->step();
        for (int t = 0; t < 30 * 60; ++t) {
            if (board.cb_turnOnceRound && !board.getLockScreen() && screen->boardFlow->view.jetsInFlight() == 0) break;
            app->step();
        }
    }
    // Plays up to `moves` swaps on both, the boards compared after each.
    void playBoth(int moves, bool towardSides = false, std::function<bool()> enough = [] { return false; }) {
        ASSERT_EQ(describe(*screen->fruitChessBox), describe(headless->board)) << "at the start";
        for (int m = 0; m < moves && !headless->over() && !enough(); ++m) {
            const auto [a, b] = bestSwap(*headless, towardSides);
            ASSERT_GT(a, 0);
            swapOnScreen(a, b);
            headless->play(a, b);
            ASSERT_EQ(describe(*screen->fruitChessBox), describe(headless->board)) << "after move " << m + 1 << " (" << a << '-' << b << ')';
            ++played;
        }
    }

    SeededFlowRandom screenDraws{11}, headlessDraws{11};
    std::shared_ptr<TestStage> screen;
    std::unique_ptr<HeadlessStage> headless;
    int played = 0;
};

TEST_F(HeadlessParityTest, PailJetsTurnPiecesIntoBlueberriesAsOnTheScreen) {
    openBoth(100, 3);
    const int before = blueberriesOnBoard(headless->board);
    int jets = 0, afterSpill = 0;
    playBoth(42, true, [&] { return !headless->board.cb_destinationWater.empty() && ++afterSpill > 3; });
    for (const auto& [tag, targets] : headless->board.cb_destinationWater) jets += static_cast<int>(targets.size());
    EXPECT_GT(played, 0);
    ASSERT_GT(jets, 0) << "no pail spilled in " << played << " moves";
    const auto& goals = headless->board.cb_HadGetItemTargets;
    const int collected = goals.count(6) ? goals.at(6).amount : 0;
    EXPECT_GT(collected + blueberriesOnBoard(headless->board), before) << "the jets made no blueberry";
}

TEST_F(HeadlessParityTest, LawnWashesItsDirtyStartingPiecesAsOnTheScreen) {
    // A seed whose first fill puts a dirty piece on lawn: washed, it carries 1 + 2.
    const Stage stage = *StageDataPlayer::instance().stageInfoForId(74);
    unsigned seed = 0;
    for (unsigned s = 1; s <= 40 && !seed; ++s) {
        HeadlessStage probe(stage, s);
        for (int i = 1; i <= 64 && !seed; ++i) {
            const auto& c = probe.board.cb_cgArray[i];
            if (c.ground() == Constants::TERRAIN_LAWN && isCleanFruitCode(c.item.cg_value) && c.item.getGoodsCount() == 3)
                seed = s;
        }
    }
    ASSERT_GT(seed, 0u) << "no seed starts a dirty piece on lawn";
    openBoth(74, seed);
    playBoth(6);
    EXPECT_GT(played, 0);
}
