/*
 * Shows the level-completed texts behind a touch shield, then removes itself and calls the stored
 * callback when FinishTipsCallback() arrives.
 */
#include "screens/FarmGameFinishTipsLayer.h"

#include "screens/ScreenText.h"
#include "frame/Constants.h"
#include "frame/UI.h"

const LayoutBindingTable& FarmGameFinishTipsLayer::bindings() const {
    using F = FarmGameFinishTipsLayer;
    static const auto t = LayoutBindings<F>()
                              .outlet("lb_title", &F::lb_title)
                              .outlet("lb_levelDone", &F::lb_levelDone)
                              .on("FinishTipsCallback", &F::FinishTipsCallback);
    return t;
}

void FarmGameFinishTipsLayer::initUI() {
    registTouch(Constants::DialogTouch.shield);
    ScreenText::fit(lb_title.get(), UI::localizedText("LabelLevel"), 440);
    ScreenText::fit(lb_levelDone.get(), UI::localizedText("FarmGameFinishTips"), 540);
}

void FarmGameFinishTipsLayer::FinishTipsCallback() {
    // The callback moves to a local so that it outlives the removal of this layer; clearing the
    // field, which a move leaves unspecified, makes a second call run nothing.
    auto gameWin = std::move(callbackObj);
    callbackObj = nullptr;
    removeOwnLayer();
    if (gameWin) gameWin();
}
