#pragma once
// The screens the map opens: the level start, the lives pop-up, the coin
// shop and the two task screens, each at depth 2.

#include <memory>

#include "engine/node.h"

class Map;
class MissionStartLayer;

namespace MapDialogs {
// The level start of a stage on the map's layer; null when the stage has none.
std::shared_ptr<MissionStartLayer> openLevelStart(int stageId, engine::Node* mapLayer);
// The lives pop-up (prop 207, paid in gems, the map as listener).
void openLivesPurchase(Map& map, engine::Node* parent);
// The coin shop opened from the map, the map as listener.
void openCoinShop(Map& map, engine::Node* parent);
void openTaskDaily(engine::Node* parent);
void openTaskLogin(engine::Node* parent);
}  // namespace MapDialogs
