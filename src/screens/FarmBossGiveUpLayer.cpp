/*
 * Fills the boss version of the out-of-moves offer: it works out the boss's remaining life from
 * the collected targets, shows it as a percentage and leaves the rest of the set-up to
 * initCommon().
 */
#include "screens/FarmBossGiveUpLayer.h"

#include <algorithm>

#include "frame/Constants.h"
#include "frame/CommonUtils.h"
#include "screens/ScreenText.h"
#include "frame/UI.h"

const LayoutBindingTable& FarmBossGiveUpLayer::bindings() const {
    using B = FarmBossGiveUpLayer;
    // Fields of the shared base, seen as the offer's own.
    using Label = engine::RefPtr<engine::Node> B::*;
    using Button = engine::RefPtr<engine::ControlButton> B::*;
    // The address of an inherited field has the type of a pointer into the base class, so Label
    // and Button convert it to a pointer into B. Fields declared in this class, such as lb_life,
    // need no conversion.
    static const auto t = LayoutBindings<B>()
                              .outlet("lb_life", &B::lb_life)
                              .outlet("lb_bosslifes", &B::lb_bosslifes)
                              .outlet("lb_giveupTitle", Label(&B::lb_giveupTitle))
                              .outlet("lb_giveup", Label(&B::lb_giveup))
                              .outlet("lb_retry", Label(&B::lb_retry))
                              .outlet("lb_beans", Label(&B::lb_beans))
                              .outlet("btn_close", &B::btn_close)
                              .outlet("btn_continue", Button(&B::btn_continue))
                              .outlet("btn_retry", Button(&B::btn_retry))
                              .on("onCloseClick", &B::onCloseClick)
                              .on("onRetryClick", &B::onRetryClick)
                              .on("OnContinueClick", &B::OnContinueClick);
    return t;
}

int FarmBossGiveUpLayer::bossLifeLeft() const {
    const auto settled = CommonUtils::settleStageStarAndScore(stageInfoData, collectedTargets(gg_HadGetItemTargets));
    // A goal figure of 65 leaves 35; one of 120 would give -20 and is raised to 0.
    return std::max(0, 100 - settled.percent);
}

void FarmBossGiveUpLayer::initUI() {
    ScreenText::fit(lb_life.get(), UI::localizedText("LabelLife"), 200);
    UI::setLabelText(lb_bosslifes.get(), std::to_string(bossLifeLeft()) + "%");
    initCommon(btn_close.get());
}
