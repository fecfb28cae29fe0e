/*
 * Lets the screens around a stage open the map, the beginner's finger and the shops without
 * building them themselves. The functions keep no state: they work on mainLayer and on the map
 * that Map::existing() returns. Some add what they build, while the create functions return a node
 * for the caller to place.
 */
#include "screens/ScreenLinks.h"

#include "engine/log.h"
#include "data/StageDataPlayer.h"
#include "frame/Common.h"
#include "frame/Constants.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/MissionStartLayer.h"
#include "screens/PurchasePropsItemLayer.h"
#include "screens/Map.h"
#include "screens/TeaShouzhi.h"

namespace ScreenLinks {

void showMap() {
    if (!mainLayer) return;
    mainLayer->removeAllChildren(true);
    // The old children are removed before the map is asked for, so its layer joins an empty
    // mainLayer.
    auto [map, layer] = Map::create();
    if (layer) mainLayer->addChild(layer);
}

void playMapAppear() {
    if (auto map = Map::existing()) map->playAppear();
}

std::shared_ptr<TeaShouzhi> addFingerForBeginners(engine::Node* parent, engine::Point at) {
    // Stage 10 still gets the finger, stage 11 does not.
    if (!parent || StageDataPlayer::instance().getCurentStageId() > 10) return nullptr;
    auto finger = LayoutLayer::create<TeaShouzhi>();
    engine::RefPtr<engine::Node> node = finger->createLayer();
    node->setPosition(at);
    parent->addChild(node.get(), 1500);
    finger->PlayDefaultAnim();
    return finger;
}

engine::RefPtr<engine::Node> createSlotPurchase(int prop, std::string_view buyType,
                                                const std::shared_ptr<MissionStartLayer>& listener) {
    auto popup = LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{prop, std::string(buyType), ""});
    // The listener is held weakly, so an open pop-up does not keep the dialog alive.
    popup->setCallBackListener(listener);
    return popup->createLayer();
}

void openLivesPurchase() {
    auto popup = LayoutLayer::create<PurchasePropsItemLayer>(
        PurchasePropsItemArgs{Constants::PropsNameHearts, std::string(Constants::CurrencyTypeGold), ""});
    // The map under the pop-up shows the refilled hearts at once, as after
    // its own lives pop-up.
    if (auto map = Map::existing()) popup->setCallBackListener(map);
    engine::RefPtr<engine::Node> node = popup->createLayer();
    if (node && mainLayer) mainLayer->addChild(node.get(), 2);
}

engine::RefPtr<engine::Node> createGemShopFor(const std::shared_ptr<LayoutLayer>& offer) {
    auto shop = LayoutLayer::create<FarmInBillingPurchaseLayer>(FarmInBillingArgs{std::string(Constants::fromGameChess)});
    shop->initData(Constants::BillingPurchaseGold);
    // Set before the layer is built; the caller still has to add the returned node.
    shop->setCallBackListener(offer);
    return shop->createLayer();
}

}  // namespace ScreenLinks
