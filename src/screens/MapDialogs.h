#pragma once
// The screens the map opens: the level start, the lives pop-up, the coin
// shop and the two task screens. The defaults build the game's screens;
// tests put a recording set in their place.

#include <memory>

#include "engine/node.h"

class Map;

class MapDialogs {
public:
    virtual ~MapDialogs() = default;
    // The level start of a stage on the map's layer at depth 2.
    virtual void openLevelStart(int stageId, engine::Node* mapLayer);
    // The lives pop-up (prop 207, paid in gems, the map as listener) at depth 2.
    virtual void openLivesPurchase(Map& map, engine::Node* parent);
    // The coin shop opened from the map, the map as listener, at depth 2.
    virtual void openCoinShop(Map& map, engine::Node* parent);
    virtual void openTaskDaily(engine::Node* parent);
    virtual void openTaskLogin(engine::Node* parent);
    // After a store purchase was added: the map's counters follow (when the
    // map exists) and the gems message shows at depth 3.
    virtual void openGemsMessage(int gems, engine::Node* parent);
};

MapDialogs& mapDialogs();
// Null puts the defaults back.
void setMapDialogs(std::unique_ptr<MapDialogs> dialogs);
