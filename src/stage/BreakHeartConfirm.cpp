#include "stage/BreakHeartConfirm.h"

#include "frame/CommonUtils.h"
#include "stage/StageText.h"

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
    registTouch(-11);
    raiseOutletsNamed("tBtn_", -12);
    StageText::set(lb_loselife.get(), StageText::text("LoseHeartDes"));
    StageText::set(lb_title.get(), StageText::text("LabelLeaveStage"));
    StageText::set(lb_ok.get(), StageText::text("LabelOk"));
    StageText::set(lb_cancel.get(), StageText::text("LabelCancel"));
}

void BreakHeartConfirm::onOkClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    auto then = callFunc;
    auto keep = removeOwnLayer(*this);
    if (then) then();
}

void BreakHeartConfirm::onCancelClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    auto keep = removeOwnLayer(*this);
}

void BreakHeartConfirm::onCloseClick() { onCancelClick(); }
