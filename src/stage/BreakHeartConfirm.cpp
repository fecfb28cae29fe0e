/*
 * Asks the player to confirm leaving a stage. All three buttons close the dialog, but OK alone
 * goes on to run the action handed over at construction.
 */
#include "stage/BreakHeartConfirm.h"

#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/UI.h"

const LayoutBindingTable& BreakHeartConfirm::bindings() const {
    static const auto t = LayoutBindings<BreakHeartConfirm>()
                              .outlet("lb_loselife", &BreakHeartConfirm::lb_loselife)
                              .outlet("lb_title", &BreakHeartConfirm::lb_title)
                              .outlet("lb_ok", &BreakHeartConfirm::lb_ok)
                              .outlet("lb_cancel", &BreakHeartConfirm::lb_cancel)
                              .on("onOkClick", &BreakHeartConfirm::onOkClick)
                              .on("onCancelClick", &BreakHeartConfirm::onCancelClick)
                              .on("onCloseClick", &BreakHeartConfirm::onCloseClick);
    return t;
}

void BreakHeartConfirm::initUI() {
    registTouch(Constants::QuitConfirmTouch.shield);
    raiseOutletsNamed("tBtn_", Constants::QuitConfirmTouch.buttons);
    UI::setLabelKey(lb_loselife.get(), "LoseHeartDes");
    UI::setLabelKey(lb_title.get(), "LabelLeaveStage");
    UI::setLabelKey(lb_ok.get(), "LabelOk");
    UI::setLabelKey(lb_cancel.get(), "LabelCancel");
}

void BreakHeartConfirm::onOkClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    // The action is copied to a local first, so it can still be called if removing the layer ends
    // this object's life. It runs after the removal, when the dialog is already gone.
    auto then = callFunc;
    removeOwnLayer();
    if (then) then();
}

void BreakHeartConfirm::onCancelClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    removeOwnLayer();
}

// Closing counts as cancelling, so the leave action is not run.
void BreakHeartConfirm::onCloseClick() { onCancelClick(); }
