#include "screens/ScreenLinks.h"

#include "engine/log.h"
#include "frame/Common.h"
#include "frame/Constants.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/MissionStartLayer.h"
#include "screens/PurchasePropsItemLayer.h"

namespace ScreenLinks {

void showMap() {
    if (mainLayer) mainLayer->removeAllChildren(true);
    engine::log("no map screen yet");
}

void refreshMapCounters() {}

void playMapAppear() {}

void addFingerForBeginners(engine::Node*, engine::Point) {}

engine::RefPtr<engine::Node> createSlotPurchase(int prop, std::string_view buyType,
                                                const std::shared_ptr<MissionStartLayer>& listener) {
    auto popup = LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{prop, std::string(buyType), ""});
    popup->setCallBackListener(listener);
    return popup->createLayer();
}

engine::RefPtr<engine::Node> createLivesPurchase() {
    auto popup = LayoutLayer::create<PurchasePropsItemLayer>(
        PurchasePropsItemArgs{Constants::PropsNameHearts, std::string(Constants::CurrencyTypeGold), ""});
    return popup->createLayer();
}

engine::RefPtr<engine::Node> createGemShopFor(const std::shared_ptr<LayoutLayer>& offer) {
    auto shop = LayoutLayer::create<FarmInBillingPurchaseLayer>(FarmInBillingArgs{std::string(Constants::fromGameChess)});
    shop->initData(Constants::BillingPurchaseGold);
    shop->setCallBackListener(offer);
    return shop->createLayer();
}

}  // namespace ScreenLinks
