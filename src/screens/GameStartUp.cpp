#include "screens/GameStartUp.h"

#include "screens/FarmMessageTipsLayer.h"
#include "screens/Map.h"
#include "stage/TeachDataPlayer.h"
#include "view/ViewStartUp.h"

StartUpSteps gameStartUpSteps() {
    StartUpSteps steps;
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
