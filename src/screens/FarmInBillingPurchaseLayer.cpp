/*
 * Runs both shops from one class: initData() fixes the kind and layout, set-up fills five rows of
 * amount and price, and the five buy buttons meet in buyPack(). A coin pack is exchanged for gems
 * at once, ending in a success pop-up or, if the exchange fails, in the gem shop; a gem pack is
 * passed on to ShareKitManger. A shop opened from the out-of-moves offer also holds that offer,
 * and closing returns it to the same play screen.
 */
#include "screens/FarmInBillingPurchaseLayer.h"

#include <array>

#include "data/PlayerData.h"
#include "data/ShareKitManger.h"
#include "frame/Common.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/GameInstance.h"
#include "frame/UI.h"
#include "screens/FarmInBillingPurchaseSuccessLayer.h"
#include "screens/MapCounters.h"
#include "screens/ScreenText.h"
#include "stage/TestStage.h"

namespace {

// Indexed by pack number minus 1, as are the next two tables. kGemProducts must keep the order of
// kGemPacks, since one index picks both the price shown and the product paid for.
constexpr std::array<Constants::CoinPack, 5> kCoinPacks = {
    Constants::PurchaseGoldLevel1, Constants::PurchaseGoldLevel2, Constants::PurchaseGoldLevel3,
    Constants::PurchaseGoldLevel4, Constants::PurchaseGoldLevel5};
constexpr std::array<Constants::GemPack, 5> kGemPacks = {
    Constants::PurchaseDiamondLevel1, Constants::PurchaseDiamondLevel2, Constants::PurchaseDiamondLevel3,
    Constants::PurchaseDiamondLevel4, Constants::PurchaseDiamondLevel5};
constexpr std::array<std::string_view, 5> kGemProducts = {Constants::DiamondLevel1, Constants::DiamondLevel2,
                                                          Constants::DiamondLevel3, Constants::DiamondLevel4,
                                                          Constants::DiamondLevel5};

// The player set on GV_Instance goes first; the singleton is used when none is set.
PlayerData& player() { return GV_Instance.playerData ? *GV_Instance.playerData : PlayerData::getInstance(); }

}  // namespace

FarmInBillingPurchaseLayer::FarmInBillingPurchaseLayer(FarmInBillingArgs args)
    : LayoutLayer("goumai_jinbi"), fromWay(std::move(args.fromWay)) {}

const LayoutBindingTable& FarmInBillingPurchaseLayer::bindings() const {
    using L = FarmInBillingPurchaseLayer;
    static const auto t = LayoutBindings<L>()
                              .outlet("lb_billingtitle", &L::lb_billingtitle)
                              .outlet("tLb_beans", &L::tLb_beans)
                              .outlet("tLb_diamons", &L::tLb_diamons)
                              .outlet("btn_close", &L::btn_close)
                              .on("onBuyOneClassification", &L::onBuyOneClassification)
                              .on("onBuyTwoClassification", &L::onBuyTwoClassification)
                              .on("onBuyThreeClassification", &L::onBuyThreeClassification)
                              .on("onBuyFourClassification", &L::onBuyFourClassification)
                              .on("onBuyFiveClassification", &L::onBuyFiveClassification)
                              .on("onCloseClick", &L::onCloseClick);
    return t;
}

void FarmInBillingPurchaseLayer::initData(std::string_view kind) {
    billingType = std::string(kind);
    layoutName = isCoinShop() ? "goumai_jinbi" : "goumai_baoshi";
}

// "Gold" in these names is the gem side: BillingPurchaseGold is the gem shop and getGolds() fills
// its balance. Any other kind counts as the coin shop, which agrees with the layout the
// constructor picks.
bool FarmInBillingPurchaseLayer::isCoinShop() const { return billingType != Constants::BillingPurchaseGold; }

void FarmInBillingPurchaseLayer::setOfferListener(const std::shared_ptr<LayoutLayer>& offer) {
    if (fromWay != Constants::fromGameChess || !offer) return;
    offerHold_ = offer;
    offerLayer_ = offer->layer;
    // Held weakly, so an open shop does not keep a play screen alive after its stage is over.
    offerStage_ = G_testStage;
}

void FarmInBillingPurchaseLayer::initUI() {
    tabBtnBuyList.clear();
    // A button the layout lacks still takes its place in the list as null, hence the test before
    // raising it.
    for (int i = 1; i <= kPackCount; ++i)
        tabBtnBuyList.emplace_back(outlet<engine::ControlButton>("btn_buy" + std::to_string(i)));

    const bool coins = isCoinShop();
    UI::setLabelKey(lb_billingtitle.get(), coins ? "PurchaseInBillingGold" : "PurchaseInBillingDiamond");
    ScreenText::fit(lb_billingtitle.get(), 340, 96);

    // A shop opens over dialogs (a level start's prop pop-up gives way to
    // it): on their touch level, their buttons would answer through it.
    registTouch(Constants::PurchaseTouch.shield);
    if (btn_close) raiseControl(btn_close.get(), Constants::PurchaseTouch.buttons);
    for (const auto& button : tabBtnBuyList)
        if (button) raiseControl(button.get(), Constants::PurchaseTouch.buttons);

    if (coins)
        UI::setLabelText(tLb_beans.get(), std::to_string(player().getBeans()));
    else
        UI::setLabelText(tLb_diamons.get(), std::to_string(player().getGolds()));

    for (int i = 1; i <= kPackCount; ++i) {
        // Rows are named from 1 and the tables start at 0: pack 3 fills tLb_num3 and tLb_price3
        // from entry 2.
        const std::size_t at = static_cast<std::size_t>(i - 1);
        const long long gives = coins ? kCoinPacks[at].gold : kGemPacks[at].diamond;
        const long long costs = coins ? kCoinPacks[at].diamond : kGemPacks[at].rmb;
        UI::setLabelText(outletNode("tLb_num" + std::to_string(i)), std::to_string(gives));
        UI::setLabelText(outletNode("tLb_price" + std::to_string(i)), std::to_string(costs));
    }
}

void FarmInBillingPurchaseLayer::buyPack(int pack) {
    // Checked here for both shops, because pack - 1 becomes an array index further down.
    if (pack < 1 || pack > kPackCount) return;
    if (isCoinShop()) return buyCoinPack(pack);
    CommonUtils::playEffect(CommonUtils::ef_button);
    // The gems come back through GF_CallbackGems, if the store completes it.
    ShareKitManger::getInstance().payForProIdentifier(kGemProducts[static_cast<std::size_t>(pack - 1)]);
}

void FarmInBillingPurchaseLayer::buyCoinPack(int pack) {
    CommonUtils::playEffect(CommonUtils::ef_button);
    const Constants::CoinPack& coins = kCoinPacks[static_cast<std::size_t>(pack - 1)];
    engine::Node* parent = layer ? layer->getParent() : nullptr;
    // Keeps this object alive to the end of the method in case removeOwnLayer() drops the last
    // other reference; refreshCounters() still reads a member after it.
    auto keep = shared_from_this();
    // A refused exchange swaps this shop for the gem shop. It is opened as fromStageProp, so
    // closing it puts no offer back, and initData() comes before createLayer() because it sets the
    // layout name.
    if (!player().buyBeansWithGolds(coins.diamond, coins.gold)) {
        removeOwnLayer();
        auto shop = LayoutLayer::create<FarmInBillingPurchaseLayer>(
            FarmInBillingArgs{std::string(Constants::fromStageProp)});
        shop->initData(Constants::BillingPurchaseGold);
        if (mainLayer) mainLayer->addChild(shop->createLayer().get(), 2);
        return;
    }
    auto success =
        LayoutLayer::create<FarmInBillingPurchaseSuccessLayer>(std::string(Constants::BillingPurchaseCoin), coins.gold);
    if (parent) parent->addChild(success->createLayer().get(), 2);
    removeOwnLayer();
    refreshCounters();
}

void FarmInBillingPurchaseLayer::refreshCounters() {
    // A listener replaces the map refresh rather than adding to it.
    if (refreshListener_)
        refreshListener_();
    else
        refreshMapCounters();
}

void FarmInBillingPurchaseLayer::onCloseClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    removeOwnLayer();
    if (fromWay != Constants::fromGameChess) return;
    // Moving both out of the members lets go of the offer on each path below, and a second close
    // finds nothing to put back.
    auto offer = std::move(offerHold_);
    engine::RefPtr<engine::Node> offerLayer = std::move(offerLayer_);
    if (!offer || !offerLayer || !G_testStage || !G_testStage->layer) return;
    // The play screen may have changed while the shop was open. An expired offerStage_ locks to
    // null, which differs from the current stage too, so in both cases the old offer is dropped.
    if (offerStage_.lock() != G_testStage) return;
    // An offer layer that still has a parent is left where it is; its timeline runs either way.
    if (!offerLayer->getParent()) G_testStage->layer->addChild(offerLayer.get());
    if (offer->mAnimationManager) offer->mAnimationManager->runAnimationsForSequenceNamed("daoju_goumai_tanchu");
}
