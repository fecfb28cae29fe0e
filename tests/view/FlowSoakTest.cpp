// The real turn flow over the real presentation on the engine clock: moves
// on shipped stages settle (the board unlocks and turns the props back on),
// nothing waits for ever, and no piece copy is left on the layer.

#include "ViewFixture.h"

#include <set>

#include "flow/BoardFlow.h"
#include "testkit/HeadlessFlow.h"

namespace {

// Lists the cell pairs of the swaps that would clear something, in the order the board search
// reports them. The list is empty when no such move is left.
std::vector<std::pair<int, int>> clearingSwaps(FruitChessBox& board) {
    std::vector<std::pair<int, int>> out;
    forEachClearingSwap(board, [&](int a, int b, const MatchCheckResult*) { out.push_back({a, b}); });
    return out;
}

}  // namespace

class FlowSoakTest : public ViewTest, public ::testing::WithParamInterface<int> {
protected:
    // Left empty because the stage depends on the test; each test builds it by calling startFlow.
    void SetUp() override {}
    // The flow holds references to the board and the view, so it is unregistered and destroyed
    // before the fixture takes those down. The checks for null cover a startFlow that stopped
    // early.
    void TearDown() override {
        if (flow) flow->ExitChessBoxUnRegister();
        if (board) board->stopAllTimers();
        flow.reset();
        ViewTest::TearDown();
    }

    // The stage as the play screen starts it, with this presentation and the real flow.
    void startFlow(int stageId) {
        auto stage = StageDataPlayer::instance().stageInfoForId(stageId);
        ASSERT_TRUE(stage);
        std::vector<TargetItemPos> targets;
        // The number of goals already listed sets the place of the next: x is 60, then 140, then
        // 220.
        for (const auto& g : stage->level.goals()) targets.push_back({g.type, {80.0f * targets.size() + 60, 1000}});
        const bool boss = stage->level.gameMode == "meadrun_boss";
        if (boss) targets.push_back({801, {320, 900}});
        SetUpStage(stageId, boss ? "meadrun_boss" : "meadrun_classic", targets);
        flow = std::make_unique<BoardFlow>(*board, *view, screen);
        // The flow takes the screen in its constructor, so the screen can learn of the flow only
        // afterwards.
        screen.flow = flow.get();
        BoardInitArgs args;
        args.stageId = stageId;
        args.stealType = stage->level.stealType;
        args.NumberOfTurns = 12;
        args.callbackListener = &screen;
        args.stageInfo = *stage;
        args.clock = clock.get();
        args.random = &random;
        args.flow = flow.get();
        board->initData(args);
        view->setCallBackListener(board.get(), flow.get());
        board->initUI({640, 1136}, view.get());
        flow->logic.init(*flow);
        // Comes last, when the board has its data and its UI and the view and the flow are
        // connected.
        board->CheckChessStatus();
    }
    // The stage clock is separate from the engine's, so both are moved on by the same step each
    // frame; otherwise the flow's waits and the animations would drift apart.
    void run(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            frames(1);
            stageClock.advance(kFrame);
        }
    }

    // The screen is built on this clock and the flow on the screen, so the order of these members
    // matters: they are destroyed in reverse.
    VirtualFlowClock stageClock;
    HeadlessFlowPorts screen{stageClock};
    std::unique_ptr<BoardFlow> flow;
};

TEST_P(FlowSoakTest, MovesSettleOverThePresentation) {
    startFlow(GetParam());
    run(1.0);
    int played = 0;
    for (int move = 0; move < 8 && !flow->settled && board->cb_remainNumberOfTurns > 0; ++move) {
        const auto swaps = clearingSwaps(*board);
        if (swaps.empty()) break;
        // Spreads the moves over the list without chance, so a failure can be repeated: with five
        // swaps, moves 0 to 3 take numbers 0, 2, 4 and 1.
        const auto [a, b] = swaps[static_cast<std::size_t>(move * 7) % swaps.size()];
        const int movesBefore = board->cb_remainNumberOfTurns;
        dragPiece(*board, a, b);
        bool idle = false;
        // A move gets at most 1800 frames, 30 s, to settle. The board must be unlocked, its round
        // finished and the animations done, all in the same frame.
        for (int t = 0; t < 30 * 60 && !idle; ++t) {
            run(kFrame);
            idle = board->cb_turnOnceRound && !board->getLockScreen() && AnimationManager::getInstance().finished();
        }
        ASSERT_TRUE(idle || flow->settled) << "move " << move << " (" << a << "-" << b << ") never settled";
        EXPECT_EQ(board->cb_remainNumberOfTurns, movesBefore - 1);
        ++played;
    }
    // Without this, a stage that offered no swap would pass with nothing played.
    EXPECT_GT(played, 0);
    run(2.0);
    // Nodes with a tag, such as overlays, may stay. A visible child without one counts as left
    // behind.
    int copiesLeft = 0;
    for (const auto& child : view->getLayer()->getChildren())
        if (child->getTag() == engine::Node::INVALID_TAG && child->isVisible()) ++copiesLeft;
    EXPECT_EQ(copiesLeft, 0) << "effect nodes and copies left on the layer";
}

TEST_F(FlowSoakTest, ThiefStaysWhenStunnedThenRunsAwayAndItsCellIsRefilled) {
    startFlow(10);
    run(1.0);
    int cell = 0;
    for (int i = 9; i <= 64 && !cell; ++i)
        if (!board->cb_cgArray[i].isMissing() && isCleanFruitCode(board->cb_cgArray[i].item.cg_value)) cell = i;
    ASSERT_GT(cell, 0);
    // What the board does when a theft starts.
    auto& piece = board->cb_cgArray[cell].item;
    piece.setCustomGoodsVisible(false);
    piece.cg_value = 999;
    piece.cg_move_status = CLEAR_STATUS;
    // Cleared first, so that finding it true later can only come from the escape.
    board->rabbitIsFlee = false;
    const auto p = centre(cell);
    view->AddPigAnimInChess(p.x, p.y);
    EXPECT_EQ(view->pigIndex, cell);
    run(1.2);
    view->PigHitedStun();
    run(1.2);
    EXPECT_FALSE(board->rabbitIsFlee) << "a stun does not end the theft";
    view->PigFleeAnimInChess();
    run(3.0);
    EXPECT_TRUE(board->rabbitIsFlee);
    EXPECT_EQ(view->getLayer()->getChildByTag(ChessBoxAnimLayer::kPigTag), nullptr);
    // The stolen cell was set to 999 and CLEAR_STATUS above, so another value at WAIT_STATUS shows
    // that a refill has come to rest there.
    EXPECT_NE(board->cb_cgArray[cell].item.cg_value, 999);
    EXPECT_EQ(board->cb_cgArray[cell].item.cg_move_status, WAIT_STATUS);
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, FlowSoakTest, ::testing::Values(1, 10, 25, 60, 92, 126, 138));
