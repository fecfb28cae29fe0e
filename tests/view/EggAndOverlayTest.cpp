// Egg-line nodes on the time line and in prop use, and the ice and flower
// overlays over their hits.

#include "ViewFixture.h"

#include "board/BoardFlowPort.h"

namespace {

// Records the flag of each drop check and ignores the other calls, so the size of checks tells how
// often a prop step let the turn go on.
struct RecordingFlowPort : BoardFlowPort {
    std::vector<bool> checks;
    void callbackFunction(int, const std::string&) override {}
    void DropCallbackFunction(bool isFirst) override { checks.push_back(isFirst); }
    void boom9Round(int) override {}
    void addAnimation(int, int) override {}
    void onPreExit() override {}
};

// Gives the lowest cell that has a piece with a sprite. Cells start at 1, so 0 can stand for none.
int anyCell(const FruitChessBox& board) {
    for (int i = 1; i <= 64; ++i)
        if (!board.cb_cgArray[i].isMissing() && board.cb_cgArray[i].item.cg_Sprite) return i;
    return 0;
}

}  // namespace

// The egg's step ends between 0.5 and 0.7 s. The step after it holds a bare action, which reports
// as soon as it has run, so the action and the hand-over both follow without a further wait.
TEST_F(ViewTest, EggStepOnTheLineAdvancesItOnceAtItsEnd) {
    const int cell = anyCell(*board);
    ASSERT_GT(cell, 0);
    EffectTimeLine line;
    EffectEntry egg;
    egg.kind = EffectEntry::Kind::EggLineNode;
    egg.code = 702;
    egg.what = "CatepillarLayer";
    egg.still = "catepillar_1_3";
    egg.timeline = "catepillar_1_1";
    egg.reports = true;
    egg.cell = cell;
    line.waitingStep().entries.push_back(egg);
    int shown = 0, handOvers = 0;
    EffectEntry show;
    show.reports = true;
    show.action = [&] { ++shown; };
    line.waitingStep().entries.push_back(show);
    view->playTimeLine(line, [&] { ++handOvers; });
    EXPECT_EQ(view->getLayer()->getChildrenCount(), 1u);
    seconds(0.5);
    EXPECT_EQ(shown, 0);
    seconds(0.2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(view->getLayer()->getChildrenCount(), 0u);
}

// A first step writes the next value to the board: 702 becomes 703, 713 becomes 714. A second step
// leaves the cell's value alone and adds the hatched animal to tabFruitList with the value plus
// one: 703 gives 704, 714 gives 715.
TEST_F(ViewTest, EggPropStepsWriteTheBoardOrHatch) {
    RecordingFlowPort flowPort;
    // The port is a local of this test and the board lives longer, so the pointer is set back to
    // null at the end.
    board->flowPort = &flowPort;
    const int cell = anyCell(*board);
    const auto p = centre(cell);
    struct Case {
        int value;
        const char* step;
        bool isjudge;
        int valueAfter;    // 0: the cell is left as it was
        bool hatch;
        std::size_t checks;
    };
    const Case cases[] = {
        {702, "catepillar_1_1", false, 703, false, 0},
        {713, "catepillar_2_1", true, 714, false, 1},
        {703, "catepillar_1_2", true, 0, true, 1},
        {714, "catepillar_2_2", true, 0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        flowPort.checks.clear();
        // Hatched pieces stay in the list, so without this the second hatching case would find two
        // entries.
        view->clearTabFruitList();
        auto& piece = board->cb_cgArray[cell].item;
        piece.setValue(c.value);
        // Hidden first, so that a visible piece afterwards is the work of the step.
        piece.setCustomGoodsVisible(false);
        int ends = 0;
        view->EggBrokenAnimForSelf(cell, c.value, p.x, p.y, c.step, true, c.isjudge, [&] { ++ends; });
        seconds(0.7);
        EXPECT_EQ(ends, 1);
        if (c.valueAfter) {
            EXPECT_EQ(piece.cg_value, c.valueAfter);
            EXPECT_TRUE(piece.cg_Sprite->isVisible());
        } else {
            EXPECT_EQ(piece.cg_value, c.value);
        }
        // Hatching goes before the checks column: both hatching cases list 1 there, yet the step
        // itself must make no drop check.
        EXPECT_EQ(flowPort.checks.size(), c.hatch ? 0u : c.checks);
        ASSERT_EQ(view->tabFruitList.size(), c.hatch ? 1u : 0u);
        if (c.hatch) {
            EXPECT_EQ(view->tabFruitList[0].value, c.value + 1);
        }
    }
    for (bool first : flowPort.checks) EXPECT_FALSE(first);
    board->flowPort = nullptr;
}

// The board may move the egg while its step plays. The result must go to the egg wherever it is
// now, and be dropped if the egg has been cleared, but the drop check is made in both cases.
TEST_F(ViewTest, EggPropStepFollowsItsEggAndSparesThePieceNowInItsCell) {
    RecordingFlowPort flowPort;
    board->flowPort = &flowPort;
    const int from = anyCell(*board);
    int to = from + 1;
    while (board->cb_cgArray[to].isMissing() || !board->cb_cgArray[to].item.cg_Sprite) ++to;
    const struct {
        const char* what;
        bool cleared;  // the egg was taken while its step played
    } cases[] = {{"moved", false}, {"moved and taken", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        flowPort.checks.clear();
        board->cb_cgArray[from].item.setValue(702);
        board->cb_cgArray[from].item.cg_move_status = WAIT_STATUS;
        board->cb_cgArray[to].item.setValue(3);
        // The sprite identifies the egg once the items have changed cells.
        const auto egg = board->cb_cgArray[from].item.cg_Sprite;
        const auto p = centre(from);
        view->EggBrokenAnimForSelf(from, 702, p.x, p.y, "catepillar_1_1", true, true, {});
        // Whole items change places, sprite and value together: the egg is now in the second cell,
        // and the piece of value 3 lies where the step was started.
        std::swap(board->cb_cgArray[from].item, board->cb_cgArray[to].item);
        if (c.cleared) board->cb_cgArray[to].item.cg_move_status = CLEAR_STATUS;
        seconds(0.7);
        EXPECT_EQ(board->cb_cgArray[from].item.cg_value, 3) << "the piece that took the egg's cell";
        ASSERT_EQ(board->cb_cgArray[to].item.cg_Sprite, egg);
        EXPECT_EQ(board->cb_cgArray[to].item.cg_value, c.cleared ? 702 : 703);
        EXPECT_EQ(flowPort.checks.size(), 1u) << "the turn goes on either way";
        // Puts the egg back into the first cell, so that the next case starts from the same
        // layout.
        std::swap(board->cb_cgArray[from].item, board->cb_cgArray[to].item);
        board->cb_cgArray[from].item.cg_move_status = WAIT_STATUS;
    }
    board->flowPort = nullptr;
}

TEST_F(ViewTest, IceBreaksOnceAndFlowersBloomThenFly) {
    const auto ice = centre(12);
    view->AddIceLander(12, ice.x, ice.y, false);
    view->AddIceLander(13, centre(13).x, centre(13).y, false);
    view->updateIceLander(12, true);
    view->updateIceLander(13, true);
    view->IceLanderAnimation();
    seconds(0.5);
    EXPECT_EQ(view->getLayer()->getChildByTag(30012), nullptr);
    EXPECT_EQ(view->getLayer()->getChildByTag(30013), nullptr);
    // The entry stays in the list with its flag lowered, so the hit does not count as waiting any
    // more. Ice tags are 30000 plus the cell, flower tags 10000 plus the cell.
    EXPECT_FALSE(view->tabIceLanderList.at(30012).isUpdate);

    const auto f = centre(20);
    const struct {
        int pre, curr;
        const char* running;
    } hits[] = {{7011, 7012, "flower_1"}, {7012, 7013, "flower_2"}};
    for (const auto& h : hits) {
        view->AddFlowerSp(20, h.pre, h.curr, f.x, f.y);
        view->FlowerAnimation();
        EXPECT_EQ(view->tabFlowerList.at(10020).obj->mAnimationManager->getRunningSequenceName(), h.running);
        seconds(0.5);
    }
    // The change from 7013 to a value outside the flower's steps makes it leave: its list entry
    // and its node must both be gone.
    view->AddFlowerSp(20, 7013, 1234, f.x, f.y);
    view->FlowerAnimation();
    seconds(0.5);
    EXPECT_EQ(view->tabFlowerList.count(10020), 0u);
    EXPECT_EQ(view->getLayer()->getChildByTag(10020), nullptr);
    EXPECT_TRUE(port.arrivals.empty()) << "no flower goal on this stage";
}
