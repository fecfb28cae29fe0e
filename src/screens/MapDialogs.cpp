#include "screens/MapDialogs.h"

#include "engine/log.h"
#include "screens/MissionStartLayer.h"

namespace {
std::unique_ptr<MapDialogs>& installed() {
    static std::unique_ptr<MapDialogs> dialogs = std::make_unique<MapDialogs>();
    return dialogs;
}
}  // namespace

MapDialogs& mapDialogs() { return *installed(); }

void setMapDialogs(std::unique_ptr<MapDialogs> dialogs) {
    installed() = dialogs ? std::move(dialogs) : std::make_unique<MapDialogs>();
}

void MapDialogs::openLevelStart(int stageId, engine::Node* mapLayer) { MissionStartLayer::open(mapLayer, stageId); }
void MapDialogs::openLivesPurchase(Map&, engine::Node*) { engine::log("map: no lives pop-up yet"); }
void MapDialogs::openCoinShop(Map&, engine::Node*) { engine::log("map: no coin shop yet"); }
void MapDialogs::openTaskDaily(engine::Node*) { engine::log("map: no task screen yet"); }
void MapDialogs::openTaskLogin(engine::Node*) { engine::log("map: no login-reward screen yet"); }
void MapDialogs::openGemsMessage(int gems, engine::Node*) {
    engine::log("map: no gems message yet for " + std::to_string(gems) + " gems");
}
