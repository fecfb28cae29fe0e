/*
 * Connects a running stage to the screens that follow it. Result screens get their listener and
 * data before createLayer, because their set-up reads both, and are then added to the stage's
 * layer. The stage is handed over as a weak FinishedStage, so an open screen does not keep it
 * alive.
 */
#include "screens/GameStageScreens.h"

#include "screens/FarmBossGiveUpLayer.h"
#include "screens/FarmGameFinishTipsLayer.h"
#include "screens/FarmGameGiveUpLayer.h"
#include "screens/FruitGameGotLayer.h"
#include "screens/Map.h"
#include "screens/ScreenLinks.h"
#include "stage/TestStage.h"

namespace {

FinishedStage finished(TestStage& stage) {
    return FinishedStage(std::static_pointer_cast<TestStage>(stage.shared_from_this()));
}

}  // namespace

void GameStageScreens::showMap(engine::Node*) { ScreenLinks::showMap(); }

void GameStageScreens::prepareMapAhead() {
    // Only a map that already exists is prepared; none is created here.
    if (auto map = Map::existing()) map->prepareToReturn();
}

void GameStageScreens::setNeedMoveHeadFlag(bool flag) {
    if (auto map = Map::existing()) map->setNeedMoveHeadFlag(flag);
}

void GameStageScreens::openFinishTips(TestStage& stage, std::function<void()> onEnd) {
    auto banner = LayoutLayer::create<FarmGameFinishTipsLayer>();
    banner->setCallbackListener(std::move(onEnd));
    auto built = banner->createLayer();
    // The banner goes beside baseLayer, under its parent, and falls back to the stage's layer when
    // there is no such parent.
    engine::Node* holder = stage.baseLayer && stage.baseLayer->getParent() ? stage.baseLayer->getParent() : stage.layer;
    if (holder) holder->addChild(built.get());
}

void GameStageScreens::openWinScreen(TestStage& stage, const Stage& stageInfoData,
                                     const std::map<int, ItemTargetCount>& got, int remain) {
    auto win = LayoutLayer::create<FruitGameGotLayer>();
    win->setCallbackListener(finished(stage));
    win->initData({stageInfoData, got, remain});
    auto built = win->createLayer();
    if (stage.layer) stage.layer->addChild(built.get());
    prepareMapAhead();
}

void GameStageScreens::openGiveUp(TestStage& stage, bool boss, const Stage& stageInfoData,
                                  const std::map<int, ItemTargetCount>& got) {
    // The boss choice decides only the class; the steps after it are common to both offers.
    std::shared_ptr<GiveUpOffer> offer;
    if (boss)
        offer = LayoutLayer::create<FarmBossGiveUpLayer>();
    else
        offer = LayoutLayer::create<FarmGameGiveUpLayer>();
    offer->setCallbackListener(finished(stage));
    // The 0 stands for the turns left, which GiveUpOffer::initData does not read.
    offer->initData({stageInfoData, got, 0});
    auto built = offer->createLayer();
    if (stage.layer) stage.layer->addChild(built.get());
    prepareMapAhead();
}
