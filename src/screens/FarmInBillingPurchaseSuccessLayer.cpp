#include "screens/FarmInBillingPurchaseSuccessLayer.h"

#include "frame/UI.h"
#include "screens/ScreenText.h"

void FarmInBillingPurchaseSuccessLayer::initUI() {
    initBase();
    if (sp_itemStyle) UI::setSpriteWithFileFormPlist(sp_itemStyle.get(), "jinbi.png");
    ScreenText::setKey(sp_titleInfo.get(), "PurchaseInBillingGold");
    ScreenText::setKey(lb_description.get(), "PurchasePropsItemSuccessInfo");
    ScreenText::setKey(lb_btnDescription.get(), "LabelContinue");
    ScreenText::set(lb_itemCount.get(), "x" + std::to_string(purchaseCount));
    fitTexts();
}
