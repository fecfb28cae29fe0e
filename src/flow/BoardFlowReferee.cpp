// Goals, the stage-end test, the settlement and revival.

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/SaveSlot.h"
#include "flow/BoardFlow.h"
#include "flow/FlowRules.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"

bool BoardFlow::isBossStage() const { return board.stageInfoData.level.gameMode == Constants::FarmBossMode; }

// A goal kind adds to the turn's tally unless cb_turnOnceRound is set, but just clean fruit,
// flowers, chickens and dinosaurs also enter the collected map that the finish test reads. An
// entry is created on its first gain, so a kind absent from the map counts as 0.
void BoardFlow::itemTargetsStatistics(int value, int count) {
    if (!isGoalKind(value)) return;
    if (!board.cb_turnOnceRound) board.cb_turnOnceGainCount += count;
    if (isCleanFruitCode(value) || value == Constants::GOODSTYPE_FLOWERS || value == Constants::chicken ||
        value == Constants::dinosaur) {
        auto& t = board.cb_HadGetItemTargets[value];
        t.type = value;
        t.amount += count;
    }
}

// Pools all kinds before dividing, so a surplus of one covers a shortage of another: targets of 10
// and 10 with gains of 15 and 5 give 100. The result is floored, so 199 of 200 is 99, and it isn't
// capped, so 25 of 20 is 125.
int BoardFlow::proportion() const {
    long long got = 0, need = 0;
    for (const auto& [type, t] : board.cb_HadGetItemTargets) got += t.amount;
    for (const auto& t : board.stageInfoData.level.itemTargets) need += t.amount;
    if (need <= 0) return 100;  // a stage without targets has nothing left to gather
    return static_cast<int>(std::floor(100.0 * static_cast<double>(got) / static_cast<double>(need)));
}

// A boss stage passes on the pooled percentage, while other stages need each target met by its own
// kind. Gains of 15 and 5 against targets of 10 and 10 finish a boss stage but not an ordinary
// one.
bool BoardFlow::checkFinishMission() const {
    if (isBossStage()) return std::max(0, 100 - proportion()) == 0;
    for (const auto& t : board.stageInfoData.level.itemTargets) {
        if (t.amount == 0) continue;
        auto it = board.cb_HadGetItemTargets.find(t.type);
        const int got = it == board.cb_HadGetItemTargets.end() ? 0 : it->second.amount;
        if (got < t.amount) return false;
    }
    return true;
}

// Returns true only when the turns have run out; a mission finished with turns to spare returns
// false, even if the boss branch has just settled the stage. Running out is tested first, so a
// goal reached on the last turn skips hero mode.
bool BoardFlow::checkFinishStage() {
    if (board.cb_remainNumberOfTurns <= 0 || checkFinishMission()) stage.TeachModelComplete();
    if (board.cb_remainNumberOfTurns <= 0) {
        if (!board.getLockScreen()) board.lockScreen(true);
        checkThreeStar();
        return true;
    }
    if (checkFinishMission()) {
        if (!isBossStage()) {
            // The flag goes up before heroModeStart, so a later check with the goals still met
            // doesn't start hero mode a second time.
            if (!board.cb_isEnterHeroMode) {
                board.cb_isEnterHeroMode = true;
                board.cb_isFlagTipsEnterHero = true;
                stage.heroModeStart([this] { TurnOnceFinish(); });
            }
        } else {
            loadSettlementGotLayer();
        }
    }
    return false;
}

void BoardFlow::checkThreeStar() {
    if (board.stageId < 3) {
        loadSettlementGotLayer();
        return;
    }
    if (flow_rules::isMoleGameDraw(board.random->uniform(1, 100)))
        startDadishu();
    else
        startPaopaoClick();
}

namespace {

std::map<int, ItemTarget> collectedGoals(const FruitChessBox& b) {
    std::map<int, ItemTarget> out;
    for (const auto& [type, t] : b.cb_HadGetItemTargets) out[type] = ItemTarget{type, t.amount};
    return out;
}

}  // namespace

void BoardFlow::loadSettlementGotLayer() {
    // Hearts and the task count are granted once per ending: a repeated call stops here until
    // revivalGameStage clears the flag.
    if (settled) return;
    settled = true;
    const int id = board.stageId;
    if (checkFinishMission()) {
        // The furthest stage, the hearts and the task count of a win wait for
        // the win screen's stars and coins: the disk gets all of it or none.
        // Leaving now, there is no win screen: they go at once.
        std::optional<SaveSlot::ActionUnit> leavingNow;
        if (leaving_) leavingNow.emplace();
        else holdUntilTheWinScreen();
        if (id == stage.getCurentStageId()) {
            stage.setNeedMoveHeadFlag(true);
            stage.setCurentStageId(id + 1);
        }
        stage.addHearts(1);
        // Winning stage 12 as the furthest one has just moved that to 13, so 12 <= 12 adds 10
        // hearts to the 1 above. Replaying 12 with stage 20 open compares 19 <= 12 and adds none.
        if (id % 6 == 0 && stage.getCurentStageId() - 1 <= id) stage.addHearts(10);
        stage.addStageNum(1);
        if (leaving_)
            reportWin();
        else
            GameFinishTips();
    } else {
        if (leaving_)
            reportLoss();
        else
            GameLose();
        stage.requestPushApplication(stage.getCurentStageId(), flow_rules::lossPushCode(id));
    }
}

void BoardFlow::GameFinishTips() {
    stage.openFinishTips([this] { GameWin(); });
}

void BoardFlow::holdUntilTheWinScreen() {
    // Calling emplace on a filled optional would destroy the running hold and begin another, so
    // the first one is kept.
    if (!winAwaitingItsScreen_) winAwaitingItsScreen_.emplace();
}

void BoardFlow::GameWin() {
    stage.openWinScreen(board.stageInfoData, board.cb_HadGetItemTargets, board.cb_remainNumberOfTurns);
    // The hold ends after the win screen has been opened, so what opening it saves falls under the
    // same hold as the hearts and the stage.
    winAwaitingItsScreen_.reset();
    reportWin();
}

void BoardFlow::reportWin() {
    if (board.callbackListener) board.callbackListener->requestStatistics(1, board.stageId, 1);
    const auto settlement = CommonUtils::settleStageStarAndScore(board.stageInfoData, collectedGoals(board));
    int stars = settlement.stars;
    if (isBossStage()) {
        const int p = flow_rules::bossProportion(settlement.percent, board.cb_remainNumberOfTurns,
                                                 board.stageInfoData.level.numberOfTurns);
        stars = CommonUtils::starsForPercent(p, board.stageInfoData.level.starlevel);
    }
    if (auto code = flow_rules::winPushCode(board.stageId, stars))
        stage.requestPushApplication(stage.getCurentStageId(), *code);
}

void BoardFlow::GameLose() {
    stage.openGiveUp(isBossStage(), board.stageInfoData, board.cb_HadGetItemTargets);
    reportLoss();
}

void BoardFlow::reportLoss() {
    if (board.callbackListener) board.callbackListener->requestStatistics(1, board.stageId, 2);
}

void BoardFlow::ExitChessBoxUnRegister() {
    // The screen is about to be left: the hint and thief timers stop, and so
    // does every delayed call still armed for the board, so that nothing
    // fires into a board that is going away.
    board.stopAllTimers();
    board.schedulerHandlePreTips = 0;
    board.schedulerHandleRabbitSteal = 0;
}

void BoardFlow::revivalGameStage() {
    board.lockScreen(false);
    board.SetEveryRoundFinish(true);
    ++board.cb_revivalCount;
    board.cb_remainNumberOfTurns = 5;
    stage.updateNumOfTurns(5);
    // Left set, this flag would make the next ending return at the top of loadSettlementGotLayer,
    // with neither a win nor a loss.
    settled = false;
    maxTime = 0;
    resetTurnState();
    board.CheckChessStatus();
}
