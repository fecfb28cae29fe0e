#include "screens/GameStageScreens.h"

#include "screens/ScreenLinks.h"

void GameStageScreens::showMap(engine::Node*) { ScreenLinks::showMap(); }

void GameStageScreens::openFinishTips(TestStage& stage, std::function<void()> onEnd) {
    StageScreens::openFinishTips(stage, std::move(onEnd));
}

void GameStageScreens::openWinScreen(TestStage& stage, const Stage& stageInfoData,
                                     const std::map<int, ItemTargetCount>& got, int remain) {
    StageScreens::openWinScreen(stage, stageInfoData, got, remain);
}

void GameStageScreens::openGiveUp(TestStage& stage, bool boss, const Stage& stageInfoData,
                                  const std::map<int, ItemTargetCount>& got) {
    StageScreens::openGiveUp(stage, boss, stageInfoData, got);
}
