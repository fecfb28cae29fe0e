#include "screens/PurchasePropsItemSuccessLayer.h"

#include "frame/UI.h"
#include "screens/PurchaseItemInfo.h"
#include "screens/ScreenText.h"

void PurchasePropsItemSuccessLayer::initUI() {
    initBase();
    if (const auto info = purchaseItemInfo(PropsType)) {
        if (sp_itemStyle) UI::setSpriteWithFileFormPlist(sp_itemStyle.get(), std::string(info->icon));
        ScreenText::setKey(sp_titleInfo.get(), info->titleKey);
    }
    ScreenText::setKey(lb_description.get(), "PurchasePropsItemSuccessInfo");
    ScreenText::setKey(lb_btnDescription.get(), "LabelContinue");
    ScreenText::set(lb_itemCount.get(), "x" + std::to_string(itemCount));
    fitTexts();
}
