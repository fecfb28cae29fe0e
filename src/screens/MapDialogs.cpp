/*
 * Builds the screens that open over the map and hangs them on a parent node. The lives pop-up and
 * the coin shop get the map as listener before their layer is built; the task screens need no
 * listener, and the level start is handed over whole to MissionStartLayer::open.
 */
#include "screens/MapDialogs.h"

#include "frame/Constants.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/Map.h"
#include "screens/MissionStartLayer.h"
#include "screens/PurchasePropsItemLayer.h"
#include "screens/TaskDailyView.h"
#include "screens/TaskLoginView.h"

namespace {
constexpr int kDialogDepth = 2;

template <class T>
void addDialog(T& dialog, engine::Node* parent) {
    // The local reference holds the new layer until the parent takes it; with a null parent the
    // layer is built and let go again on return.
    engine::RefPtr<engine::Node> node = dialog.createLayer();
    if (parent) parent->addChild(node.get(), kDialogDepth);
}

// Works only while a shared_ptr already owns the map, since shared_from_this throws otherwise. The
// result shares that ownership.
std::shared_ptr<Map> mapOf(Map& map) { return std::static_pointer_cast<Map>(map.shared_from_this()); }
}  // namespace

namespace MapDialogs {

std::shared_ptr<MissionStartLayer> openLevelStart(int stageId, engine::Node* mapLayer) {
    return MissionStartLayer::open(mapLayer, stageId);
}

void openLivesPurchase(Map& map, engine::Node* parent) {
    auto popup = LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{
        Constants::PropsNameHearts, std::string(Constants::CurrencyTypeGold), std::string(Constants::fromMainMap)});
    popup->setCallBackListener(mapOf(map));
    addDialog(*popup, parent);
}

void openCoinShop(Map& map, engine::Node* parent) {
    auto shop = LayoutLayer::create<FarmInBillingPurchaseLayer>(FarmInBillingArgs{std::string(Constants::fromMainMap)});
    shop->initData(Constants::BillingPurchaseCoin);
    shop->setCallBackListener(mapOf(map));
    addDialog(*shop, parent);
}

void openTaskDaily(engine::Node* parent) {
    auto view = LayoutLayer::create<TaskDailyView>();
    addDialog(*view, parent);
}

void openTaskLogin(engine::Node* parent) {
    auto view = LayoutLayer::create<TaskLoginView>();
    addDialog(*view, parent);
}

}  // namespace MapDialogs
