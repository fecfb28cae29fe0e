/*
 * Fills the base pop-up: initBase runs first and fitTexts last, after the texts are set, so a
 * count of 500 already reads "x500" by then.
 */
#include "screens/FarmInBillingPurchaseSuccessLayer.h"

#include "frame/UI.h"

void FarmInBillingPurchaseSuccessLayer::initUI() {
    initBase();
    if (sp_itemStyle) UI::setSpriteWithFileFormPlist(sp_itemStyle.get(), "jinbi.png");
    UI::setLabelKey(sp_titleInfo.get(), "PurchaseInBillingGold");
    UI::setLabelKey(lb_description.get(), "PurchasePropsItemSuccessInfo");
    UI::setLabelKey(lb_btnDescription.get(), "LabelContinue");
    UI::setLabelText(lb_itemCount.get(), "x" + std::to_string(purchaseCount));
    fitTexts();
}
