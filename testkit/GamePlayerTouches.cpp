/*
 * Turns what a stage asks for into touches on the screen. A tutorial's step, or the swap toward
 * the open goals, becomes a ScreenTouch, which touchOnScreen plays as a tap or a drag through the
 * app and its frames. endStageWon goes round the touches and writes the goals and moves into the
 * board directly.
 */
#include "testkit/GamePlayerTouches.h"

#include "frame/ScreenProbe.h"
#include "stage/TeachBase.h"
#include "stage/TeachDataPlayer.h"
#include "stage/TestStage.h"
#include "testkit/HeadlessFlow.h"

engine::Vec2 cellOnScreen(const TestStage& stage, int cell) {
    const engine::Point p = stage.fruitChessBox->getXYWithIndex(cell);
    engine::Node* board = stage.chessBoxAnimObj ? stage.chessBoxAnimObj->boardLayer() : nullptr;
    // Without a board layer the point is returned unconverted, in the board's own coordinates.
    return board ? board->convertToWorldSpace(p) : p;
}

void dragOnScreen(engine::HeadlessApp& app, engine::Vec2 from, engine::Vec2 to) {
    app.touchDown(from);
    app.step();
    app.touchMove(to);
    app.step();
    app.touchUp(to);
    app.step();
}

std::optional<ScreenTouch> tutorialStepTouch(const TestStage& stage) {
    auto overlay = TeachDataPlayer::instance().heldOverlay(stage.stageId);
    if (!overlay || !overlay->onScreen() || overlay->curStep < 1 ||
        overlay->curStep > static_cast<int>(overlay->inf.size()))
        return std::nullopt;
    // curStep counts from 1, so step 1 is inf[0]; the range test above keeps the index valid.
    const TeachStep& step = overlay->inf[static_cast<std::size_t>(overlay->curStep - 1)];
    const engine::Vec2 middle{320, 568};
    // With cells given, isMove set and true asks for the swap, set and false for a tap on the
    // first cell; unset leaves the cut-out. Its value is read last, after the test that it is set.
    if (step.isMove && step.sdIndex && *step.isMove)
        return ScreenTouch{cellOnScreen(stage, step.sdIndex->first), cellOnScreen(stage, step.sdIndex->second), true};
    if (step.isMove && step.sdIndex) return ScreenTouch{cellOnScreen(stage, step.sdIndex->first)};
    if (step.boundBox) return ScreenTouch{ScreenProbe::outletCentre(*overlay, *step.boundBox).value_or(middle)};
    return ScreenTouch{middle};
}

bool followTutorialStep(engine::HeadlessApp& app, const TestStage& stage) {
    const auto touch = tutorialStepTouch(stage);
    if (!touch) return false;
    touchOnScreen(app, *touch);
    return true;
}

std::optional<ScreenTouch> touchTowardTheWin(const TestStage& stage) {
    // The tutorial comes before the lock test, so its step is offered even while the board is
    // locked.
    if (auto step = tutorialStepTouch(stage)) return step;
    FruitChessBox& board = *stage.fruitChessBox;
    if (board.getLockScreen() || !ScreenProbe::topDialog().empty()) return std::nullopt;
    const auto swap = goalSwap(board, openGoals(stage), false);
    if (!swap) return std::nullopt;
    return ScreenTouch{cellOnScreen(stage, swap->first), cellOnScreen(stage, swap->second), true};
}

void touchOnScreen(engine::HeadlessApp& app, const ScreenTouch& touch) {
    if (touch.drag) dragOnScreen(app, touch.from, touch.to);
    else app.tap(touch.from);
}

std::set<int> openGoals(const TestStage& stage) {
    std::set<int> out;
    for (const auto& [type, item] : stage.tab_missionItem)
        if (item.currCount < item.totalCount) out.insert(type);
    return out;
}

void endStageWon(TestStage& stage, int movesLeft) {
    FruitChessBox& board = *stage.fruitChessBox;
    // Goals and moves must be in place before checkFinishStage runs below, or it would find the
    // stage as played so far.
    for (const ItemTarget& t : stage.stageInfoData.level.goals())
        board.cb_HadGetItemTargets[t.type] = ItemTargetCount{t.amount, t.type};
    board.cb_remainNumberOfTurns = movesLeft;
    stage.boardFlow->checkFinishStage();
}
