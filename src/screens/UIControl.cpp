#include "screens/UIControl.h"

#include "data/PlayerData.h"
#include "data/ShareKitManger.h"
#include "frame/Common.h"
#include "screens/MissionStartLayer.h"
#include "screens/ScreenLinks.h"

namespace UIControl {

void retry(engine::Node* layer, int stageId) {
    ShareKitManger::getInstance().AnalysisUMData("retry_stage");
    if (!layer) return;
    engine::RefPtr<engine::Node> keep(layer);
    layer->removeAllChildren(true);
    // With no heart left a replay would start for free: the player goes
    // back to the map with the lives purchase open over it instead.
    if (PlayerData::getInstance().getHearts().hearts <= 0) {
        giveup();
        ScreenLinks::openLivesPurchase();
        return;
    }
    MissionStartLayer::open(layer->getParent(), stageId, [] { giveup(); });
}

void giveup() { ScreenLinks::showMap(); }

}  // namespace UIControl
