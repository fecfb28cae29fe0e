#pragma once
// The screens around a stage as the game has them: the map on leaving, the
// level-completed banner, the win screen and the out-of-moves offers.

#include "stage/StageScreens.h"

class GameStageScreens : public StageScreens {
public:
    void showMap(engine::Node* mainLayer) override;
    // Also when the win screen or an out-of-moves offer opens.
    void prepareMapAhead() override;
    void setNeedMoveHeadFlag(bool flag) override;
    void openFinishTips(TestStage& stage, std::function<void()> onEnd) override;
    void openWinScreen(TestStage& stage, const Stage& stageInfoData,
                       const std::map<int, ItemTargetCount>& HadGetItemTargets, int remainNumberOfTurns) override;
    void openGiveUp(TestStage& stage, bool boss, const Stage& stageInfoData,
                    const std::map<int, ItemTargetCount>& HadGetItemTargets) override;
    // The props bar's purchase pop-up, with the play screen as its listener.
    engine::RefPtr<engine::Node> createPurchasePropsItemLayer(TestStage& stage, int propId) override;
};
