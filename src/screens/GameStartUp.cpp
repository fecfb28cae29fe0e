#include "screens/GameStartUp.h"

#include "data/GemsCallback.h"
#include "engine/ref.h"
#include "frame/GameInstance.h"
#include "screens/FarmMessageTipsLayer.h"
#include "screens/GameStageScreens.h"
#include "screens/Map.h"
#include "stage/TeachDataPlayer.h"
#include "stage/TestStage.h"
#include "view/ViewStartUp.h"

StartUpSteps gameStartUpSteps() {
    StartUpSteps steps;
    steps.prepareFirstScreen = &Map::prepareAhead;
    fillViewStartUpSteps(steps);
    steps.initTutorial = [] { TeachDataPlayer::instance().init(); };
    steps.createMap = [](engine::Node* parent) {
        auto [map, layer] = Map::create();
        if (parent && layer && !layer->getParent()) parent->addChild(layer);
        return map;
    };
    steps.openLoginRewards = [] {
        if (auto map = Map::existing()) map->OnTaskWeekClick();
    };
    steps.onGemsAdded = &FarmMessageTipsLayer::onGemsAdded;
    return steps;
}

void startGame() {
    setStageScreens(std::make_unique<GameStageScreens>());
    GF_setStartUpSteps(gameStartUpSteps());
    GF_main();
}

void endGame() {
    // A purchase a store reported on a thread of its own after the last
    // frame is granted now, without its message: it was paid for.
    if (GV_Instance.playerData) {
        GF_setGemsListener({});
        GF_grantCarriedGems();
    }
    G_testStage.reset();
    GV_Instance.Map.reset();
    Map::dropInstance();
    // What the scene's end parked to let go after its dispatch goes now too.
    engine::releasepool::drain();
}
