/*
 * Fills the success pop-up with the item's icon and title, the amount bought and the continue
 * label.
 */
#include "screens/PurchasePropsItemSuccessLayer.h"

#include "frame/UI.h"
#include "screens/PurchaseItemInfo.h"

void PurchasePropsItemSuccessLayer::initUI() {
    initBase();
    // An unknown id is no error here: the icon and title are left untouched and the rest is still
    // filled in.
    if (const auto info = purchaseItemInfo(PropsType)) {
        if (sp_itemStyle) UI::setSpriteWithFileFormPlist(sp_itemStyle.get(), std::string(info->icon));
        UI::setLabelKey(sp_titleInfo.get(), info->titleKey);
    }
    UI::setLabelKey(lb_description.get(), "PurchasePropsItemSuccessInfo");
    UI::setLabelKey(lb_btnDescription.get(), "LabelContinue");
    UI::setLabelText(lb_itemCount.get(), "x" + std::to_string(itemCount));
    fitTexts();
}
