#pragma once
// The flow half of the board: clearing passes, drop and refill, eggs,
// flowers, pails and ice, the cascade and turn controller, goals and the
// stage end, revival and the end-of-stage bonus game. It works on the
// board's public fields and is the board's BoardFlowPort.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardFlowPort.h"
#include "board/EliminationResult.h"
#include "board/FruitChessBox.h"
#include "data/SaveSlot.h"
#include "flow/EliminateLogic.h"
#include "flow/FlowStagePort.h"
#include "flow/FlowViewPort.h"

class BonusNode;

class BoardFlow : public BoardFlowPort {
public:
    BoardFlow(FruitChessBox& board, FlowViewPort& view, FlowStagePort& stage);
    // How often a match check waiting for water jets looks again.
    static constexpr double kJetWaitStep = 0.05;
    ~BoardFlow() override;

    FruitChessBox& board;
    FlowViewPort& view;
    FlowStagePort& stage;
    EliminateLogic logic;

    // The longest landing wait seen since the turn began. A board field
    // (not a process-wide one) reset at set-up and at every turn end.
    double maxTime = 0;
    // The stage has settled (won or lost); a revival clears it.
    bool settled = false;
    // Checks run after passes that moved nothing, since the turn's last drop
    // that moved a piece; bounds that road.
    int stillPassChecks = 0;
    static constexpr int kMaxStillPassChecks = 16;
    // Checks of one cascade since its swap (or since the last one settled).
    // A level record whose refills always match would otherwise clear for
    // ever; past the bound the turn settles with what is on the board.
    int cascadeChecks = 0;
    static constexpr int kMaxCascadeChecks = 50;

    // ---- BoardFlowPort ----
    void callbackFunction(int index, const std::string& kind) override;
    void DropCallbackFunction(bool isFirst) override;
    void boom9Round(int cell) override;
    void addAnimation(int cell, int count) override;
    void onPreExit() override;

    // ---- Turn controller ----
    void DropCallbackFunctionByEliminate(bool found, const EliminationResult& record);
    void DropCallbackForDataUI();
    // The settled end of a turn: tutorial step, thief targets, props, praise,
    // stage-end test and, unless the stage ends, the turn-end step.
    void settledEnd();
    void TurnOnceFinish();
    void AddFontEffectAnimation(int count);
    // Ends a turn in every way it can end: the first-check flag and the
    // logic's groups go back to rest.
    void resetTurnState();
    // A pass that moved no piece can still leave a line (freed ice, an egg
    // that advanced in place): then the cascade checks again.
    bool stillPassLeftALine();

    // ---- Drop and refill ----
    void GroupDropSource(const std::string& mode = {});
    std::pair<bool, int> JudgeColumnIsCrimp(int index) const;
    int treeTraversalLeftUpWard(int index) const;
    int treeTraversalRightUpWard(int index) const;
    void dealDropDataUpdates();
    bool dealData();
    int treeTraversal(int index) const;
    int treeTraversalDownWard(int index);
    int treeTraversalLeftDownWard(int index);
    int treeTraversalRightDownWard(int index);
    void exchangeItem(int destIndex);
    void playAllDropAnim();
    void dropMoveAnimStart(int index);
    double dropMoveFinishAnim(int index, bool islastdrop);
    void GainFruitAnimation();
    void AddEggAnimal(int type, int index);
    // The thief node's end of its run: the thief leaves and its cell is
    // refilled without flight or goal units.
    void thiefRunEnd(int cell);

    // ---- Eggs, flowers, pails and ice ----
    void UpdateEggsStatus(const std::vector<int>& egglist);
    bool UpdateFlower(const std::map<int, FlowerHit>& flowerPail);
    bool UpdatePailStatus(const std::map<int, FlowerHit>& flowerPail);
    void FlowerOrPailAnimation();

    // ---- Goals, stage end, settlement, revival ----
    void itemTargetsStatistics(int value, int count);
    bool checkFinishMission() const;
    int proportion() const;
    bool checkFinishStage();
    void checkThreeStar();
    void loadSettlementGotLayer();
    void GameFinishTips();
    void GameWin();
    void GameLose();
    void ExitChessBoxUnRegister();
    int getRevivalCount() const { return board.cb_revivalCount; }
    void revivalGameStage();
    bool isBossStage() const;

    // ---- Bonus game ----
    void startBonusGame(bool bubbles);
    void startPaopaoClick();
    void startDadishu();
    void outPaopao();
    void randomEatAnimal();
    void pigAction(double x, double y, int cell);
    void bonusEndStep();
    // A tapped bubble or hit mole wins 1 gem, or 1, 3 or 5 coins by a draw.
    void creditTap(bool gem, BonusNode& node);
    void forgetBonusNode(int id);
    std::vector<std::shared_ptr<BonusNode>> bonusNodes;  // live bubbles and moles

private:
    bool isGoalKind(int code) const;
    void reportWin();
    void reportLoss();
    void creditWinnings();
    void stageAudio(const std::string& name, double volume);
    void startDelayed(double seconds, std::function<void()> fn);
    void stopBonusTick();
    void burstLiveBubbles();
    bool bonusRunning_ = false;
    bool bonusCredited_ = false;
    bool leaving_ = false;  // the exit step settles data only
    // A win's writes from its settlement (and the bonus game's winnings) to
    // the win screen's stars and coins, frames later: one unit, which going
    // to the background does not split. The win screen, or leaving, ends it.
    void holdUntilTheWinScreen();
    std::optional<SaveSlot::ActionUnit> winAwaitingItsScreen_;
    int bonusIds_ = 0;
    std::vector<int> cellsLook() const;
    std::vector<int> passStartLook_;  // the cells as the running pass found them
};
