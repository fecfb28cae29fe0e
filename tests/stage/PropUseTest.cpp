// Prop use through the real play screen: each prop's effect on the board,
// what it spends, refusals, one answer only, re-aiming under the question.

#include "StageDriving.h"

#include <functional>
#include <set>

#include "engine/control.h"
#include "stage/ViewPresentation.h"

using namespace driving;

namespace {

ChessCell& cellOf(TestStage& s, int i) { return s.fruitChessBox->cb_cgArray[i]; }

// Writes the piece straight into the live board, past the game's own rules, so the move status has
// to be set by hand to match. Ice is asked first: on an iced cell even an egg gets FREEZE_STATUS.
// Calling ice() before or after this therefore leaves the piece frozen either way.
void setPiece(TestStage& s, int i, int value, int count = 1) {
    auto& piece = cellOf(s, i).item;
    piece.setValue(value);
    piece.setGoodsCount(count);
    // Both ends of the range count, but 710, the pail, lies inside it and must stay out. So 702
    // gives WAIT_MERGER, while 710 and a plain 3 give WAIT_STATUS.
    const bool egg = value >= 702 && value <= 715 && value != 710;
    piece.cg_move_status = cellOf(s, i).isIced() ? FREEZE_STATUS : egg ? WAIT_MERGER : WAIT_STATUS;
}

// The cell's ground and the piece's status are separate fields, so both are set; with only one of
// them the cell would be half iced.
void ice(TestStage& s, int i) {
    cellOf(s, i).landtype[2] = 502;
    cellOf(s, i).item.cg_move_status = FREEZE_STATUS;
}

// The cast is unchecked: it holds only while the stage's chessBoxAnimObj really is a
// ViewPresentation.
ChessBoxAnimLayer& animOf(TestStage& s) { return static_cast<ViewPresentation&>(*s.chessBoxAnimObj).anim; }

// Frame by frame until the board holds the prop's removal list.
std::vector<int> untilRemoval(engine::HeadlessApp& app, TestStage& s, float limit = 3) {
    // The list is looked at before each step, so one that is already filled comes back without a
    // frame passing. The result is a copy, which stays as it was when the caller lets the board
    // run on.
    for (float t = 0; t < limit; t += engine::HeadlessApp::kFrame) {
        if (!s.fruitChessBox->cb_removelistIndex.empty()) return s.fruitChessBox->cb_removelistIndex;
        app.step();
    }
    // Running out of time gives an empty list, which the caller's comparison with the expected
    // cells then reports.
    return {};
}

bool focusShown(TestStage& s) { return animOf(s).layer->getChildByTag(ChessBoxAnimLayer::kFocusTag) != nullptr; }

// One button stands for the whole prop bar here.
bool propsEnabled(TestStage& s) { return s.outlet<engine::Control>("btn_eradicate")->isEnabled(); }

// Slot positions, not prop numbers. What the fifth slot holds depends on the stage: 102 on stage
// 71, 206 on stage 27.
constexpr int kShovel = 0, kCart = 1, kPlus = 2, kWand = 3, kFifth = 4;

class PropUseTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        reachStage(7);
        for (int prop : {101, 102, 203, 204, 205, 206}) {
            auto& item = items->getItemByType(prop);
            // Only a prop at zero is topped up; one already held keeps its count. Tests that spend
            // a use therefore compare with a count read beforehand.
            if (item.getCount().count == 0) item.addCount(1);
        }
    }
    int held(int prop) { return items->getItemByType(prop).getCount().count; }
    // Taps the slot, waits for the question, re-aims at `aim` (0: keep the draw).
    void arm(TestStage& s, int slot, int aim = 0) {
        // A failed ASSERT in here ends only this helper; the test is marked as failed but its body
        // goes on.
        app->tap(slotPoint(slot));
        app->advance(0.7f);
        ASSERT_NE(confirmation(s), nullptr);
        // Cells are numbered from 1, which leaves 0 free to mean no re-aiming. The tap goes to the
        // board while the question is still open.
        if (aim) {
            app->tap(cellPoint(s, aim));
            app->step();
            ASSERT_EQ(s.CurrentFocusIndex, aim);
        }
    }
    // The wait is part of the call, so whatever a caller checks next is seen 0.3 s after the tap.
    // A test that needs an earlier moment taps the button itself.
    void answer(engine::Vec2 button) {
        app->tap(button);
        app->advance(0.3f);  // "queren_zou" has played
    }
};

}  // namespace

// One row per prop: the board before, the target, what the pass took or
// changed, and the use spent.
TEST_F(PropUseTest, EachPropActsOnTheBoardAndSpendsOneUse) {
    // `before` runs first, then `removed` works out the expected cells from the board it left,
    // both ahead of the tap on the slot. `after` sees the board once it has settled.
    struct Row {
        const char* name;
        int stage, prop, slot, aim;
        std::function<void(TestStage&)> before;
        std::function<std::set<int>(TestStage&)> removed;  // null: nothing is cleared
        std::function<void(TestStage&)> after;             // checked once the board rests
        const char* event;
    };
    const Row rows[] = {
        {"shovel takes one piece", 5, 101, kShovel, 20, [](TestStage& s) { setPiece(s, 20, 3); },
         [](TestStage&) { return std::set<int>{20}; }, nullptr, "use_eradicate"},
        {"cart takes the row's plain and dirty pieces without ice", 12, 203, kCart, 20,
         [](TestStage& s) {
             // With eight cells to a row, cell 20 lies in the row of 17 to 24. Taking out 18, 19
             // and 23 leaves the five expected cells; 21 is made dirty to show that such pieces go
             // too.
             ice(s, 19);
             setPiece(s, 21, 9);
         },
         // Row 3 holds flowers on 18 and 23; 19 is iced.
         [](TestStage&) { return std::set<int>{17, 20, 21, 22, 24}; }, nullptr, "use_cart"},
        {"wand takes every piece of the aimed value", 5, 205, kWand, 30,
         [](TestStage& s) {
             // Three neighbours, one match: 30 has the aimed value, 31 differs in value, and 32
             // has the value but is iced.
             setPiece(s, 30, 4);
             setPiece(s, 31, 10);  // a dirty strawberry is another value
             ice(s, 32);
             setPiece(s, 32, 4);
         },
         [](TestStage& s) {
             // The stage's own fill may hold more pieces of value 4, so the expected cells are
             // gathered from the board instead of being listed. Cell 30 is in, 31 and 32 are out.
             std::set<int> out;
             for (int i = 1; i <= 64; ++i)
                 if (!cellOf(s, i).isIced() && cellOf(s, i).item.cg_value == 4) out.insert(i);
             return out;
         },
         nullptr, "use_magic"},
        {"goal pieces +1", 5, 204, kPlus, 0,
         [](TestStage& s) {
             // The counts sit on both sides of the limit: 9 may still rise to 10, while 10 has to
             // stay at 10.
             setPiece(s, 1, 3, 10);
             setPiece(s, 2, 3, 9);
             ice(s, 3);
             setPiece(s, 3, 4, 1);
             setPiece(s, 4, 1, 1);
         },
         nullptr,
         [](TestStage& s) {
             EXPECT_EQ(cellOf(s, 1).item.cg_count, 10);
             EXPECT_EQ(cellOf(s, 2).item.cg_count, 10);
             EXPECT_EQ(cellOf(s, 3).item.cg_count, 2) << "under ice it gains too";
             EXPECT_EQ(cellOf(s, 4).item.cg_count, 1) << "not a goal";
         }, "use_fruitaddition"},
        {"clean washes dirty pieces off dirt and ice", 71, 102, kFifth, 0,
         [](TestStage& s) {
             // Washing lowers the value by 6, so 7 becomes 1. The 8 and the 9 would become 2 and 3
             // if dirt and ice did not hold them back.
             setPiece(s, 9, 7);
             cellOf(s, 10).landtype[3] = 717;
             setPiece(s, 10, 8);
             ice(s, 11);
             setPiece(s, 11, 9);
         },
         nullptr,
         [](TestStage& s) {
             EXPECT_EQ(cellOf(s, 9).item.cg_value, 1);
             EXPECT_EQ(cellOf(s, 10).item.cg_value, 8) << "on dirt";
             EXPECT_EQ(cellOf(s, 11).item.cg_value, 9) << "under ice";
             // `before` does not touch these two cells, so they check pieces the stage itself
             // supplied.
             for (int i : {35, 38}) EXPECT_LE(cellOf(s, i).item.cg_value, 6) << i;
         }, "use_cleanfruit"},
        {"evolve steps first-stage eggs without ice", 27, 206, kFifth, 0,
         [](TestStage& s) {
             // One egg from each of two number runs: 702 goes to 703 and 712 to 713, while the
             // iced 702 stays.
             setPiece(s, 9, 702);
             setPiece(s, 10, 712);
             ice(s, 11);
             setPiece(s, 11, 702);
         },
         nullptr,
         [](TestStage& s) {
             EXPECT_EQ(cellOf(s, 9).item.cg_value, 703);
             EXPECT_EQ(cellOf(s, 10).item.cg_value, 713);
             EXPECT_EQ(cellOf(s, 11).item.cg_value, 702);
         }, "use_evolution"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto s = openAndSettle(row.stage);
        // Guards the table: with another prop in the slot, the checks below would judge the wrong
        // one.
        ASSERT_EQ(s->slotProp(row.slot), row.prop);
        row.before(*s);
        const std::set<int> expected = row.removed ? row.removed(*s) : std::set<int>{};
        const int before = held(row.prop);
        const int moves = s->fruitChessBox->cb_remainNumberOfTurns;
        arm(*s, row.slot, row.aim);
        answer(kOk);
        if (row.removed) {
            // The list has to be caught while the pass is running, before settle() lets the board
            // come to rest.
            const auto list = untilRemoval(*app, *s);
            EXPECT_EQ(std::set<int>(list.begin(), list.end()), expected);
            // A set hides repeats: a list of 20, 20 equals the set {20}, but its size of 2 gives
            // it away.
            EXPECT_EQ(list.size(), expected.size()) << "each cell once";
        }
        EXPECT_TRUE(settle(*app, *s));
        if (row.after) row.after(*s);
        EXPECT_EQ(held(row.prop), before - 1);
        EXPECT_EQ(s->fruitChessBox->cb_remainNumberOfTurns, moves) << "a prop never spends a move";
        // Only the latest recorded call is compared, so calls made earlier do not matter.
        const auto sent = ShareKitManger::getInstance().recordedCalls("AnalysisUMData");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().args.at(0), row.event);
        EXPECT_TRUE(propsEnabled(*s));
        EXPECT_FALSE(s->usePropType);
        // The old stage leaves the scene and the global pointer before the next row opens its own,
        // with two frames run in between. `s` still holds the object until the iteration ends.
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->stepFrames(2);
    }
}

TEST_F(PropUseTest, ShovelActsByTheValueItHits) {
    struct Row {
        const char* name;
        int stage, cell;
        std::function<void(TestStage&)> before;
        std::function<void(TestStage&)> after;
    };
    const Row rows[] = {
        {"a flower steps on and the turn ends without a refill", 12, 18, nullptr,
         [](TestStage& s) { EXPECT_EQ(cellOf(s, 18).item.cg_value, 701); }},
        {"a pail fills one stage", 58, 26, nullptr, [](TestStage& s) { EXPECT_EQ(cellOf(s, 26).item.cg_value, 710); }},
        {"an iced piece loses its ice and stays", 32, 42, nullptr,
         [](TestStage& s) { EXPECT_FALSE(cellOf(s, 42).isIced()); }},
        {"an egg steps on", 27, 20, [](TestStage& s) { setPiece(s, 20, 702); },
         [](TestStage& s) { EXPECT_EQ(cellOf(s, 20).item.cg_value, 703); }},
        {"a broken egg hatches a chick that counts", 27, 20, [](TestStage& s) { setPiece(s, 20, 703); },
         [](TestStage& s) { EXPECT_GE(s.fruitChessBox->cb_HadGetItemTargets[704].amount, 1); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto s = openAndSettle(row.stage);
        if (row.before) row.before(*s);
        // Each row spends a shovel, so the stock is refilled as the rows go on.
        if (held(101) == 0) items->getItemByType(101).addCount(1);
        const int before = held(101);
        // Read before the strike, so that the step can be measured against it. It is used only for
        // the rows that end on a flower or a pail.
        const int flowerStage = cellOf(*s, row.cell).item.getGoodsAnimStatus();
        arm(*s, kShovel);
        s->CurrentFocusIndex = row.cell;  // flowers, pails and iced pieces are never drawn
        answer(kOk);
        EXPECT_TRUE(settle(*app, *s));
        row.after(*s);
        if (cellOf(*s, row.cell).item.cg_value == 701 || cellOf(*s, row.cell).item.cg_value == 710) {
            EXPECT_EQ(cellOf(*s, row.cell).item.getGoodsAnimStatus(), flowerStage + 1);
        }
        EXPECT_EQ(held(101), before - 1);
        EXPECT_TRUE(propsEnabled(*s));
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->stepFrames(2);
    }
}

// A target that cannot take the prop refuses it: nothing locked or spent.
TEST_F(PropUseTest, UnfitTargetsActAsRefusals) {
    // The target is fit when it is drawn and spoiled only while the question is open, so these
    // rows test the check made at the answer, not the one made at the draw.
    struct Row {
        const char* name;
        int slot, prop;
        std::function<void(TestStage&)> spoil;  // after the target was drawn
    };
    const Row rows[] = {
        {"no qualifying cell", kShovel, 101, [](TestStage& s) { s.CurrentFocusIndex = -1; }},
        {"a cleared cell", kShovel, 101,
         [](TestStage& s) { cellOf(s, s.CurrentFocusIndex).item.cg_move_status = CLEAR_STATUS; }},
        {"a chick under the shovel", kShovel, 101, [](TestStage& s) { setPiece(s, s.CurrentFocusIndex, 704); }},
        {"an iced wand target", kWand, 205, [](TestStage& s) { ice(s, s.CurrentFocusIndex); }},
        {"a wand target that is no piece", kWand, 205, [](TestStage& s) { setPiece(s, s.CurrentFocusIndex, 702); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto s = openAndSettle(5);
        if (held(row.prop) == 0) items->getItemByType(row.prop).addCount(1);
        const int before = held(row.prop);
        arm(*s, row.slot);
        row.spoil(*s);
        answer(kOk);
        // A second passes first, so that an effect or a charge that came late would still be
        // noticed.
        app->advance(1);
        EXPECT_EQ(held(row.prop), before);
        // Unlike settle(), this does not wait: the board must already be at rest.
        EXPECT_TRUE(atRest(*s));
        EXPECT_TRUE(propsEnabled(*s));
        EXPECT_FALSE(focusShown(*s));
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->stepFrames(2);
    }
}

TEST_F(PropUseTest, BoardWithoutAQualifyingCellDrawsNoTarget) {
    auto s = openAndSettle(5);
    // With ice on all 64 cells the draw has nothing to choose from. The question still opens, as
    // arm() checks, but the focus index is -1.
    for (int i = 1; i <= 64; ++i) ice(*s, i);
    arm(*s, kCart);
    EXPECT_EQ(s->CurrentFocusIndex, -1);
    EXPECT_FALSE(focusShown(*s));
    answer(kOk);
    EXPECT_EQ(held(203), 1);
    EXPECT_TRUE(atRest(*s));
}

TEST_F(PropUseTest, FirstAnswerIsFinal) {
    struct Row {
        std::vector<engine::Vec2> taps;
        bool applied;
    };
    // The first tap decides: OK twice spends one use, not two, and OK after No spends none.
    const Row rows[] = {{{kOk, kOk}, true}, {{kOk, kNo}, true}, {{kNo, kOk}, false}, {{kNo, kNo}, false}};
    for (const auto& row : rows) {
        auto s = openAndSettle(5);
        if (held(101) == 0) items->getItemByType(101).addCount(1);
        const int before = held(101);
        arm(*s, kShovel);
        // The taps skip answer() and its wait, so the second one follows at once.
        for (auto p : row.taps) app->tap(p);
        EXPECT_TRUE(settle(*app, *s));
        app->advance(0.5f);
        EXPECT_EQ(held(101), before - (row.applied ? 1 : 0));
        EXPECT_EQ(confirmation(*s), nullptr);
        EXPECT_EQ(s->ly_property->getPosition(), engine::Point(0, 0)) << "the bar is back";
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->stepFrames(2);
    }
}

TEST_F(PropUseTest, CleaningKeepsTheBoardLockedUntilTheLastCopyEnds) {
    auto s = openAndSettle(71);
    arm(*s, kFifth);
    app->tap(kOk);
    // Kept just short of answer()'s 0.3 s, to look at the board while it is still locked.
    app->advance(0.27f);  // the question has gone; the copies run
    EXPECT_TRUE(s->fruitChessBox->getLockScreen());
    EXPECT_FALSE(propsEnabled(*s));
    EXPECT_TRUE(settle(*app, *s));
    EXPECT_TRUE(propsEnabled(*s));
}

TEST_F(PropUseTest, LeavingRightAfterAStrikeCancelsItsDelayedCalls) {
    auto s = openAndSettle(58);
    // A reference into the board, so the loop below raises the real pail, step by step, until the
    // next hit finds it at HIGHWATER_STATUS.
    auto& pail = cellOf(*s, 26).item;
    while (pail.getGoodsAnimStatus() < HIGHWATER_STATUS) pail.setGoodsAnimStatus(pail.getGoodsAnimStatus() + 1);
    arm(*s, kShovel);
    s->CurrentFocusIndex = 26;
    answer(kOk);
    app->advance(0.5f);  // the strike has landed; the check waits a second for the jets
    s->leaveStage();
    // Checked with no frame in between: leaving must itself drop the pending calls, not let them
    // run out.
    EXPECT_EQ(s->fruitChessBox->timers.pendingCount(), 0u);
    app->advance(2);  // nothing of the stage fires into it
    EXPECT_EQ(screens->maps, 1);
}
