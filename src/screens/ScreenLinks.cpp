#include "screens/ScreenLinks.h"

#include "engine/log.h"
#include "frame/Common.h"

namespace ScreenLinks {

void showMap() {
    if (mainLayer) mainLayer->removeAllChildren(true);
    engine::log("no map screen yet");
}

void refreshMapCounters() {}

void playMapAppear() {}

void addFingerForBeginners(engine::Node*, engine::Point) {}

engine::RefPtr<engine::Node> createSlotPurchase(int prop, std::string_view, const std::shared_ptr<MissionStartLayer>&) {
    engine::log("no purchase pop-up yet for prop " + std::to_string(prop));
    return nullptr;
}

engine::RefPtr<engine::Node> createLivesPurchase() {
    engine::log("no lives purchase yet");
    return nullptr;
}

engine::RefPtr<engine::Node> createGemShopFor(const std::shared_ptr<LayoutLayer>&) {
    engine::log("no gem shop yet");
    return nullptr;
}

}  // namespace ScreenLinks
