#pragma once
// What the turn flow asks of the world around the board beyond the board's
// own BoardStagePort: the play screen, the tutorial hint, the result
// screens, the stores and the promotion push.
// The play screen wires it; tests record the calls.

#include <functional>
#include <map>
#include <string>

#include "board/FruitChessBox.h"
#include "data/Stage.h"

class FlowStagePort {
public:
    virtual ~FlowStagePort() = default;

    // Play screen.
    virtual void updateNumOfTurns(int moves) = 0;
    virtual int getBonusCount() = 0;
    virtual void heroModeStart(std::function<void()> onBannerEnd) = 0;

    // Tutorial registry.
    virtual void playKong() = 0;
    // The stage-end test ran with the moves spent or the goals met.
    virtual void TeachModelComplete() {}

    // Result screens. The banner calls onEnd (the board's GameWin) at its end.
    virtual void openFinishTips(std::function<void()> onEnd) = 0;
    virtual void openWinScreen(const Stage& stageInfoData, const std::map<int, ItemTargetCount>& HadGetItemTargets,
                               int remainNumberOfTurns) = 0;
    virtual void openGiveUp(bool boss, const Stage& stageInfoData,
                            const std::map<int, ItemTargetCount>& HadGetItemTargets) = 0;
    virtual void setNeedMoveHeadFlag(bool flag) = 0;

    // Stores.
    virtual int getCurentStageId() = 0;
    virtual void setCurentStageId(int id) = 0;
    virtual void addHearts(int n) = 0;
    virtual void addBeans(int n) = 0;
    virtual void addGolds(int n) = 0;
    virtual void addStageNum(int n) = 0;
    virtual void addFruitNum(const std::map<int, int>& tally) = 0;

    // Native bridge.
    virtual void requestPushApplication(int stageId, int code) = 0;
};
