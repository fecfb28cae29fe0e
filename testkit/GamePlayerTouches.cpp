#include "testkit/GamePlayerTouches.h"

#include "frame/ScreenProbe.h"
#include "stage/TeachBase.h"
#include "stage/TeachDataPlayer.h"
#include "stage/TestStage.h"

engine::Vec2 cellOnScreen(const TestStage& stage, int cell) {
    const engine::Point p = stage.fruitChessBox->getXYWithIndex(cell);
    engine::Node* board = stage.chessBoxAnimObj ? stage.chessBoxAnimObj->boardLayer() : nullptr;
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
    const TeachStep& step = overlay->inf[static_cast<std::size_t>(overlay->curStep - 1)];
    const engine::Vec2 middle{320, 568};
    if (step.isMove && step.sdIndex && *step.isMove)
        return ScreenTouch{cellOnScreen(stage, step.sdIndex->first), cellOnScreen(stage, step.sdIndex->second), true};
    if (step.isMove && step.sdIndex) return ScreenTouch{cellOnScreen(stage, step.sdIndex->first)};
    if (step.boundBox) return ScreenTouch{ScreenProbe::outletCentre(*overlay, *step.boundBox).value_or(middle)};
    return ScreenTouch{middle};
}

bool followTutorialStep(engine::HeadlessApp& app, const TestStage& stage) {
    const auto touch = tutorialStepTouch(stage);
    if (!touch) return false;
    if (touch->drag) dragOnScreen(app, touch->from, touch->to);
    else app.tap(touch->from);
    return true;
}

std::set<int> openGoals(const TestStage& stage) {
    std::set<int> out;
    for (const auto& [type, item] : stage.tab_missionItem)
        if (item.currCount < item.totalCount) out.insert(type);
    return out;
}

void endStageWon(TestStage& stage, int movesLeft) {
    FruitChessBox& board = *stage.fruitChessBox;
    for (const ItemTarget& t : stage.stageInfoData.level.goals())
        board.cb_HadGetItemTargets[t.type] = ItemTargetCount{t.amount, t.type};
    board.cb_remainNumberOfTurns = movesLeft;
    stage.boardFlow->checkFinishStage();
}
