/*
 * Takes the player's answer to the prop question in two steps. A tap stores the answer and starts
 * the leaving timeline; leaveAnimCallback later closes the layer and passes the answer to the
 * matching delegate.
 */
#include "stage/FarmGameMessageLayer.h"

#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/UI.h"
#include "stage/TeachDataPlayer.h"

const LayoutBindingTable& FarmGameMessageLayer::bindings() const {
    static const auto t = LayoutBindings<FarmGameMessageLayer>()
                              .outlet("lb_question", &FarmGameMessageLayer::lb_question)
                              .outlet("lb_ok", &FarmGameMessageLayer::lb_ok)
                              .outlet("lb_no", &FarmGameMessageLayer::lb_no)
                              .on("onOkClick", &FarmGameMessageLayer::onOkClick)
                              .on("onNoClick", &FarmGameMessageLayer::onNoClick)
                              .on("leaveAnimCallback", &FarmGameMessageLayer::leaveAnimCallback);
    return t;
}

// Clears the previous answer along with the record, so the buttons respond again.
void FarmGameMessageLayer::initData(Record r) {
    record = std::move(r);
    selectStatus = -1;
    isClickButton = false;
}

void FarmGameMessageLayer::initUI() {
    registTouch(Constants::PropConfirmTouch.shield);
    raiseControl(outletNode("btn_ok"), Constants::PropConfirmTouch.buttons);
    raiseControl(outletNode("btn_no"), Constants::PropConfirmTouch.buttons);
    UI::setLabelKey(lb_question.get(), "LabelUsePropHere");
    UI::setLabelKey(lb_ok.get(), "LabelOk");
    UI::setLabelKey(lb_no.get(), "LabelCancel");
}

void FarmGameMessageLayer::answer(int status) {
    // Later taps during the leaving timeline stop here, so they can't overturn the first answer.
    if (isClickButton) return;
    isClickButton = true;
    selectStatus = status;
    if (mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed("queren_zou");
}

void FarmGameMessageLayer::onOkClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    TeachDataPlayer::instance().playKong();
    answer(1);
}

void FarmGameMessageLayer::onNoClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    answer(0);
}

void FarmGameMessageLayer::leaveAnimCallback() {
    // Status and record are copied because the members may be gone once the layer is removed.
    const int status = selectStatus;
    Record r = record;
    removeOwnLayer();
    // With no answer given, neither the props bar nor a delegate is touched.
    if (status == -1) return;
    // The play screen is held weakly: if it is gone its timeline is skipped, but the delegates
    // below still run.
    if (auto listener = r.listener.lock())
        if (listener->mAnimationManager) listener->mAnimationManager->runAnimationsForSequenceNamed("goumai_lai");
    if (status == 1 && r.confirmDelegate) r.confirmDelegate(r.params);
    if (status == 0 && r.refuseDelegate) r.refuseDelegate();
}
