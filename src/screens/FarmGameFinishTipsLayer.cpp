#include "screens/FarmGameFinishTipsLayer.h"

#include "screens/DialogText.h"
#include "stage/StageText.h"

const LayoutBindingTable& FarmGameFinishTipsLayer::bindings() const {
    using F = FarmGameFinishTipsLayer;
    static const auto t = LayoutBindings<F>()
                              .outlet("lb_title", &F::lb_title)
                              .outlet("lb_levelDone", &F::lb_levelDone)
                              .on("FinishTipsCallback", &F::FinishTipsCallback);
    return t;
}

void FarmGameFinishTipsLayer::initUI() {
    registTouch(-10);
    DialogText::fit(lb_title.get(), StageText::text("LabelLevel"), 440);
    DialogText::fit(lb_levelDone.get(), StageText::text("FarmGameFinishTips"), 540);
}

void FarmGameFinishTipsLayer::FinishTipsCallback() {
    auto gameWin = std::move(callbackObj);
    callbackObj = nullptr;
    auto keep = removeOwnLayer(*this);
    if (gameWin) gameWin();
}
