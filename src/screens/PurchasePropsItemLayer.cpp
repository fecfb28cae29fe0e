/*
 * Fills the purchase pop-up for one prop or for lives and carries out the purchase. initUI() reads
 * the price and amount once and warns when the balance is too low; contiue() then buys, tells the
 * listener and opens the success pop-up or the gem shop. The warning blocks nothing: the purchase
 * call itself decides.
 */
#include "screens/PurchasePropsItemLayer.h"

#include <stdexcept>

#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "frame/Common.h"
#include "frame/Constants.h"
#include "frame/GameInstance.h"
#include "frame/UI.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/PurchaseItemInfo.h"
#include "screens/PurchasePropsItemSuccessLayer.h"

namespace {
// Prefers the player data set on GV_Instance and falls back to the singleton.
PlayerData& player() { return GV_Instance.playerData ? *GV_Instance.playerData : PlayerData::getInstance(); }
bool isLives(int type) { return type == Constants::PropsNameHearts; }
}  // namespace

PurchasePropsItemLayer::PurchasePropsItemLayer(PurchasePropsItemArgs args)
    : PropsType(args.PropsType), buyType(std::move(args.buyType)), fromWay(std::move(args.fromWay)) {}

bool PurchasePropsItemLayer::paysWithCoins() const { return buyType == Constants::CurrencyTypeCoin; }

void PurchasePropsItemLayer::initUI() {
    initBase();
    const auto info = purchaseItemInfo(PropsType);
    // The text, price and amount below all depend on a known id, so an unknown one ends the
    // set-up.
    if (!info) throw std::invalid_argument("purchase pop-up for unknown prop " + std::to_string(PropsType));
    if (sp_itemStyle) UI::setSpriteWithFileFormPlist(sp_itemStyle.get(), std::string(info->icon));
    UI::setLabelKey(sp_titleInfo.get(), info->titleKey);

    // Only the shovel is priced in the pop-up's currency; the rest at gems.
    if (isLives(PropsType)) {
        price = player().getHeartsPrice();
        itemCount = player().getHeartsSubCount();
    } else {
        ItemsBase& item = GV_Instance.itemsManager->getItemByType(PropsType);
        price = PropsType == Constants::PropsNameEradicate ? item.getPrice(buyType) : item.getPrice();
        itemCount = item.getMaxCount();
    }

    // The hint compares with the balance of the currency the pop-up charges.
    const long long balance = paysWithCoins() ? player().getBeans() : player().getGolds();
    std::string description = UI::localizedText(info->descriptionKey);
    // A price of 30 against a balance of 12 adds a second line ending in "30/12" and turns the
    // text red. A balance equal to the price is enough.
    if (price > balance) {
        description += "\n" + UI::localizedText(paysWithCoins() ? "PurchaseInBillingGold" : "PurchaseInBillingDiamond") +
                       std::to_string(price) + "/" + std::to_string(balance);
        if (lb_description) lb_description->setColor({255, 0, 0});
    }
    UI::setLabelText(lb_description.get(), description);

    if (paysWithCoins() && sp_diamond) UI::setSpriteWithFileFormPlist(sp_diamond.get(), "jinbi.png");
    UI::setLabelText(lb_itemCount.get(), "x" + std::to_string(itemCount));
    UI::setLabelText(lb_btnDescription.get(), std::to_string(price));
    if (sp_diamond) sp_diamond->setVisible(true);
    fitTexts();
}

void PurchasePropsItemLayer::contiue() {
    // An empty buyType means gems, but buy() is given the currency by name.
    const std::string currency = buyType.empty() ? std::string(Constants::CurrencyTypeGold) : buyType;
    int result = 0;
    if (isLives(PropsType))
        result = player().buyHearts();
    else
        result = GV_Instance.itemsManager->buy(PropsType, currency) ? 1 : 0;

    // Taken before close() at the end, so the success pop-up can go where this one stood.
    engine::Node* parent = layer ? layer->getParent() : nullptr;
    if (result == Constants::BUY_EXCEPTION) {
        // Hearts came back while the pop-up stood: nothing to sell.
    } else if (result == 1) {
        if (callbackListener) {
            // Lives pass no count, which lets setCallBackListener() choose a listener's
            // one-argument UpdatePropsItemStatus when it has one. Props pass the count read after
            // the purchase.
            if (isLives(PropsType))
                callbackListener(PropsType, std::nullopt);
            else
                callbackListener(PropsType, GV_Instance.itemsManager->getItemByType(PropsType).getCount().count);
        }
        // Shows the amount read at set-up, not the player's new total.
        auto success = LayoutLayer::create<PurchasePropsItemSuccessLayer>(PropsType, itemCount);
        if (parent) parent->addChild(success->createLayer().get(), 2);
    } else {
        auto shop = LayoutLayer::create<FarmInBillingPurchaseLayer>(
            FarmInBillingArgs{std::string(Constants::fromStageProp)});
        // Whatever currency was refused, the shop opens on its gem page.
        shop->initData(Constants::BillingPurchaseGold);
        if (mainLayer) mainLayer->addChild(shop->createLayer().get(), 2);
    }
    close();
}
