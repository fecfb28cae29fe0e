/*
 * Gives the one-item pop-ups their shared outlets, touch levels, text boxes and closing; a
 * subclass fills in the texts between initBase() and fitTexts().
 */
#include "screens/BuyBase.h"

#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "screens/ScreenText.h"

const LayoutBindingTable& BuyBase::bindings() const {
    // Built on the first call and shared by all instances, which works because the entries are
    // member pointers and hold no object.
    static const auto t = LayoutBindings<BuyBase>()
                              .outlet("sp_itemStyle", &BuyBase::sp_itemStyle)
                              .outlet("sp_diamond", &BuyBase::sp_diamond)
                              .outlet("sp_titleInfo", &BuyBase::sp_titleInfo)
                              .outlet("lb_description", &BuyBase::lb_description)
                              .outlet("lb_itemCount", &BuyBase::lb_itemCount)
                              .outlet("lb_btnDescription", &BuyBase::lb_btnDescription)
                              .on("contiue", &BuyBase::contiue)
                              .on("close", &BuyBase::close);
    return t;
}

void BuyBase::initBase() {
    registTouch(Constants::PurchaseTouch.shield);
    raiseOutletsNamed("tBtn_", Constants::PurchaseTouch.buttons);
}

void BuyBase::close() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    removeOwnLayer();
}

// close() is virtual, so a subclass that overrides it changes this button too.
void BuyBase::contiue() { close(); }

// These calls pass no text, only a box, so the labels must have their final texts by now.
void BuyBase::fitTexts() {
    ScreenText::fit(sp_titleInfo.get(), 320, 72);
    ScreenText::fit(lb_description.get(), 440, 190);
    ScreenText::fit(lb_itemCount.get(), 180, 44);
    ScreenText::fit(lb_btnDescription.get(), 170, 60);
}
