#include "screens/MapDialogs.h"

#include "frame/Constants.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/FarmMessageTipsLayer.h"
#include "screens/Map.h"
#include "screens/MapCounters.h"
#include "screens/MissionStartLayer.h"
#include "screens/PurchasePropsItemLayer.h"
#include "screens/TaskDailyView.h"
#include "screens/TaskLoginView.h"

namespace {
constexpr int kDialogDepth = 2;

std::unique_ptr<MapDialogs>& installed() {
    static std::unique_ptr<MapDialogs> dialogs = std::make_unique<MapDialogs>();
    return dialogs;
}

template <class T>
void addDialog(T& dialog, engine::Node* parent) {
    engine::RefPtr<engine::Node> node = dialog.createLayer();
    if (parent) parent->addChild(node.get(), kDialogDepth);
}

std::shared_ptr<Map> mapOf(Map& map) { return std::static_pointer_cast<Map>(map.shared_from_this()); }
}  // namespace

MapDialogs& mapDialogs() { return *installed(); }

void setMapDialogs(std::unique_ptr<MapDialogs> dialogs) {
    installed() = dialogs ? std::move(dialogs) : std::make_unique<MapDialogs>();
}

void MapDialogs::openLevelStart(int stageId, engine::Node* mapLayer) { MissionStartLayer::open(mapLayer, stageId); }

void MapDialogs::openLivesPurchase(Map& map, engine::Node* parent) {
    auto popup = LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{
        Constants::PropsNameHearts, std::string(Constants::CurrencyTypeGold), std::string(Constants::fromMainMap)});
    popup->setCallBackListener(mapOf(map));
    addDialog(*popup, parent);
}

void MapDialogs::openCoinShop(Map& map, engine::Node* parent) {
    auto shop = LayoutLayer::create<FarmInBillingPurchaseLayer>(FarmInBillingArgs{std::string(Constants::fromMainMap)});
    shop->initData(Constants::BillingPurchaseCoin);
    shop->setCallBackListener(mapOf(map));
    addDialog(*shop, parent);
}

void MapDialogs::openTaskDaily(engine::Node* parent) {
    auto view = LayoutLayer::create<TaskDailyView>();
    addDialog(*view, parent);
}

void MapDialogs::openTaskLogin(engine::Node* parent) {
    auto view = LayoutLayer::create<TaskLoginView>();
    addDialog(*view, parent);
}

void MapDialogs::openGemsMessage(int gems, engine::Node* parent) {
    refreshMapCounters();
    FarmMessageTipsLayer::show(parent, gems);
}
