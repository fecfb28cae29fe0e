/*
 * Fills the globals a stage reads, puts a root layer on the running scene and opens the stage on
 * it; destruction takes the stage and those globals down again.
 */
#include "StageAlone.h"

#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/SaveStore.h"
#include "screens/GameStageScreens.h"
#include "stage/TeachDataPlayer.h"
#include "stage/TestStage.h"
#include "testkit/GameWorld.h"
#include "texts/Localizable.h"

// The stage is created last, once the stores, screens and mainLayer are set. GV_Instance holds
// only a raw pointer to the items manager, which items_ owns.
StageAlone::StageAlone(const std::string& folder) {
    loadStartUpAtlases();
    GF_setDocPath(folder);
    Localizable::select(engine::platform().deviceLanguage());
    TeachDataPlayer::instance().init();
    GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
    GV_Instance.playerData = &PlayerData::getInstance();
    items_ = std::make_unique<ItemsManager>();
    GV_Instance.itemsManager = items_.get();
    _bannerHeight = 110;
    setStageScreens(std::make_unique<GameStageScreens>());
    engine::Director& director = engine::Director::getInstance();
    if (!director.getRunningScene()) director.runWithScene(engine::Scene::create());
    auto root = engine::Layer::create();
    director.getRunningScene()->addChild(root.get());
    mainLayer = root.get();
    G_testStage = LayoutLayer::create<TestStage>(1, 0);
    mainLayer->addChild(G_testStage->createLayer().get());
}

// This body runs before items_ is destroyed, so GV_Instance drops its pointer while the manager
// still exists.
StageAlone::~StageAlone() {
    G_testStage.reset();
    setStageScreens(nullptr);
    GV_Instance = GameInstance{};
}
