/*
 * Steers a turn from the match check to its end. A check reports to
 * DropCallbackFunctionByEliminate, which runs a clearing pass, takes a swap back or settles the
 * turn. A pass changes the board's model first and animates it afterwards; the pieces report back
 * through callbackFunction, and the last one to land starts the next check. That loop ends in
 * settledEnd and, unless the stage is over, TurnOnceFinish. The steps share state through the
 * board's public fields, so their order matters.
 */
#include "flow/BoardFlow.h"

#include <algorithm>

#include "frame/CommonUtils.h"
#include "frame/Console.h"
#include "frame/Constants.h"

// logic receives this object while it is still being built; the three references are declared
// before it in the class, so they are already bound.
BoardFlow::BoardFlow(FruitChessBox& b, FlowViewPort& v, FlowStagePort& s) : board(b), view(v), stage(s), logic(this) {
    board.flowPort = this;
}

BoardFlow::~BoardFlow() {
    // The flow's delayed calls live in the board's timer group: none may
    // fire into a flow that is gone.
    board.timers.cancelAll();
    // Another flow may have registered itself with the board since, and its port must stay.
    if (board.flowPort == this) board.flowPort = nullptr;
}

// Going through the board's timer group is what lets the destructor cancel these calls.
void BoardFlow::startDelayed(double seconds, std::function<void()> fn) {
    board.timers.performWithDelay(seconds, std::move(fn));
}

void BoardFlow::addAnimation(int cell, int count) { logic.addAnimation(cell, count); }

void BoardFlow::boom9Round(int cell) { logic.boom9Round(cell); }

void BoardFlow::resetTurnState() {
    board.flagFirstClear = false;
    logic.clearGroups();
    maxTime = 0;
    cascadeChecks = 0;
}

void BoardFlow::DropCallbackFunction(bool isFirst) {
    // A jet still in the air lands on the piece it aimed at; a check now could
    // clear or move that piece under it.
    if (view.jetsInFlight() > 0) {
        // The retry keeps isFirst, and a waiting round does not count towards cascadeChecks.
        board.timers.performWithDelay(kJetWaitStep, [this, isFirst] { DropCallbackFunction(isFirst); });
        return;
    }
    board.flagFirstClear = isFirst;
    if (isFirst) {
        // Checks 1 to 50 after the swap run; the 51st settles the turn with an empty record.
        // flagFirstClear is false by then, so that record is not mistaken for a failed swap.
        cascadeChecks = 0;
    } else if (++cascadeChecks > kMaxCascadeChecks) {
        GF_consoleLine("stage " + std::to_string(board.stageId) + ": the cascade did not end after " +
                       std::to_string(kMaxCascadeChecks) + " checks; the turn settles");
        EliminationResult none;
        none.origin = EliminationResult::Origin::Check;
        DropCallbackFunctionByEliminate(false, none);
        return;
    }
    logic.doEliminate(isFirst);
}

void BoardFlow::DropCallbackFunctionByEliminate(bool found, const EliminationResult& record) {
    // Stored because DropCallbackForDataUI may run after a delay and reads the record from here.
    board.tmpArray = record;
    view.SetEliminateWay(record.clearingWay());
    view.clearTabFruitList();
    using Origin = EliminationResult::Origin;
    // Just the first check after a swap, or a bomb, costs a move. Cascade checks and props clear
    // for free.
    const bool swapActs = (record.origin == Origin::Check && board.flagFirstClear) || record.origin == Origin::Bomb;
    if (found && swapActs) {
        board.flagFirstClear = false;  // later checks and records of this turn spend nothing
        board.PreTipsRandom = -1;
        board.cb_remainNumberOfTurns = std::max(0, board.cb_remainNumberOfTurns - 1);
        stage.updateNumOfTurns(board.cb_remainNumberOfTurns);
        board.cb_PreTipsList.clear();
        if (board.callbackListener && board.callbackListener->getNewPlayerByStageId(board.stageId)) stage.playKong();
        board.endPigStun();
        double wait = 0;
        const int sel = board.cb_currentSelectitemIndex, dest = board.destItemIndex;
        if (CellArray::isCell(dest)) {
            auto& piece = board.cb_cgArray[dest].item;
            if (isCleanFruitCode(piece.cg_value)) piece.setFruitUI(piece.cg_value);
        }
        // Both swapped pieces may have a closing animation; the clearing pass waits for the longer
        // one.
        if (CellArray::isCell(sel)) wait = std::max(wait, board.exchangeFruitFinishAnim(sel, false));
        if (CellArray::isCell(dest)) wait = std::max(wait, board.exchangeFruitFinishAnim(dest, false));
        startDelayed(wait, [this] { DropCallbackForDataUI(); });
        board.cb_currentSelectitemIndex = -1;
        board.destItemIndex = -1;
        if (board.callbackListener) board.callbackListener->updateCurrFocusIndex(-1);
        return;
    }
    // A cascade or prop pass has no swap animation to wait for, so it starts at once.
    if (found) {
        board.cb_PreTipsList.clear();
        DropCallbackForDataUI();
        return;
    }
    // A prop's empty record has no swap to take back: the turn settles.
    if ((record.origin == Origin::Check && !board.flagFirstClear) || record.origin == Origin::Prop) {
        settledEnd();
        return;
    }
    // A swap that matched nothing (or a bomb with nothing around it) goes back.
    board.exchangeFruitMove("renormaltype");
}

void BoardFlow::settledEnd() {
    if (board.callbackListener && board.callbackListener->getNewPlayerByStageId(board.stageId))
        board.callbackListener->addCurTeachStep();
    board.rebuildOrangeIndexList();
    if (board.callbackListener) board.callbackListener->SetPropsController(true);
    AddFontEffectAnimation(board.cb_turnOnceGainCount);
    // The landing wait stays until the turn-end step: a thief's refill still
    // belongs to this turn.
    board.flagFirstClear = false;
    logic.clearGroups();
    if (!checkFinishStage()) {
        // The flag holds back one turn end: it is cleared here in place of the TurnOnceFinish
        // call.
        if (!board.cb_isFlagTipsEnterHero)
            TurnOnceFinish();
        else
            board.cb_isFlagTipsEnterHero = false;
    }
}

void BoardFlow::DropCallbackForDataUI() {
    const EliminationResult record = board.tmpArray;
    // Taken before anything in the pass changes a cell; stillPassLeftALine compares against it
    // when no piece moved.
    passStartLook_ = cellsLook();
    if (record.origin == EliminationResult::Origin::Check) logic.createAnimation();
    board.cb_removelistIndex = record.removeListIndex;
    // Holes that the last drop could not fill, listed by playAllDropAnim, are offered for refill
    // again.
    CommonUtils::InsertTableSort(board.cb_removelistIndex, board.cb_remainPreRemoveListIndex);
    board.cb_soundIndexList = record.soundListIndex.value_or(std::vector<int>{});
    UpdateEggsStatus(record.eggListIndex);
    UpdateFlower(record.flowerListIndex);
    // Must come before dealDropDataUpdates: it empties the cells and fills the three source lists
    // which that method works through.
    GroupDropSource();
    dealDropDataUpdates();
    UpdatePailStatus(record.flowerListIndex);
    FlowerOrPailAnimation();
    if (!board.rabbitIsFlee) board.hitStunPig();
    logic.animationPlay();
}

void BoardFlow::callbackFunction(int index, const std::string& kind) {
    if (kind == "refresh") {
        board.RefreshCallbackFunction(index);
        return;
    }
    // step starts at 1 and animAccount is the number of moving pieces. With 3 pieces, the first
    // two reports raise step to 3 and the third goes on below.
    if (board.step != board.animAccount) {
        ++board.step;
        if (kind == "droptype") maxTime = std::max(maxTime, dropMoveFinishAnim(index, false));
        return;
    }
    if (board.animAccount == 2 && kind == "normaltype") {
        board.exchangeFruitFinish();
        return;
    }
    // Both pieces are back in place, so the turn is closed and the screen unlocked with no move
    // spent.
    if (board.animAccount == 2 && kind == "renormaltype") {
        board.SetEveryRoundFinish(true);
        if (board.callbackListener) board.callbackListener->SetPropsController(true);
        if (board.getLockScreen()) board.lockScreen(false);
        resetTurnState();
        return;
    }
    if (kind == "droptype") {
        // The last piece's own landing time counts too, or the check could run while its landing
        // animation still changes its value.
        maxTime = std::max(maxTime, dropMoveFinishAnim(index, false));
        startDelayed(maxTime, [this] { DropCallbackFunction(false); });
    }
}

void BoardFlow::AddFontEffectAnimation(int count) {
    const auto name = Constants::praiseForGoalUnits(count);
    if (!name.empty()) view.SetFontEffect(std::string(name), 320, 320);
}

void BoardFlow::TurnOnceFinish() {
    view.subBossBloodAnim();
    // The thief runs before the turn closes, so the screen stays locked. thiefRunEnd sets
    // rabbitIsFlee and refills the cell; when that cascade settles, this test lets the turn end.
    if (!board.rabbitIsFlee && board.cb_isCanFleeStunPig) {
        board.cb_pigIndex = 0;
        view.PigFleeAnimInChess();
        return;
    }
    maxTime = 0;
    board.SetEveryRoundFinish(true);
    if (board.getLockScreen()) board.lockScreen(false);
    if (board.cb_isEnterHeroMode) {
        logic.createHeroModeaniAndPlayer([this] {
            if (board.getLockScreen()) board.lockScreen(false);
            board.CheckChessStatus();
        });
    } else {
        board.CheckChessStatus();
    }
}
