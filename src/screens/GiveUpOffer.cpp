/*
 * Carries out the ways off an out-of-moves offer: paid continue, replay and give up. They share
 * left_, set by the first one that goes through, which blocks the rest. A continue refused for
 * lack of gems leaves it clear, so the offer still works when the shop brings it back.
 */
#include "screens/GiveUpOffer.h"

#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "data/ShareKitManger.h"
#include "frame/Constants.h"
#include "frame/Common.h"
#include "frame/CommonUtils.h"
#include "screens/ScreenText.h"
#include "screens/MapCounters.h"
#include "screens/ScreenLinks.h"
#include "screens/UIControl.h"
#include "frame/UI.h"

void GiveUpOffer::initData(const StageResultArgs& args) {
    stageInfoData = args.stageInfoData;
    gg_HadGetItemTargets = args.HadGetItemTargets;
}

void GiveUpOffer::initCommon(engine::ControlButton* giveUpButton) {
    // The ribbon's face is about 360 wide; the longest titles keep a margin.
    ScreenText::fit(lb_giveupTitle.get(), UI::localizedText("LabelNoMoves"), 320);
    ScreenText::fit(lb_giveup.get(), UI::localizedText("LabelGiveUp"), 180);
    ScreenText::fit(lb_retry.get(), UI::localizedText("LabelRetry"), 180);
    // The price follows from the continues already bought, so the listener must be set before this
    // runs. A missing price becomes 0. OnContinueClick charges this same stored figure.
    consumeGolds = CommonUtils::ConsumeGoldsCount(callbackObj.getRevivalCount()).value_or(0);
    UI::setLabelText(lb_beans.get(), std::to_string(consumeGolds));
    registTouch(Constants::DialogTouch.shield);
    for (engine::ControlButton* b : {giveUpButton, btn_continue.get(), btn_retry.get()})
        if (b) raiseControl(b, Constants::DialogTouch.buttons);
}

void GiveUpOffer::OnContinueClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    if (left_ || !layer) return;
    // Keeps the offer alive past removeOwnLayer, as callbackObj is still needed after it.
    auto self = shared_from_this();
    // The charge itself decides: a refused one revives nothing.
    SaveSlot::ActionUnit continued;  // the charge, with the turn's writes the revival ends
    if (PlayerData::getInstance().subGolds(consumeGolds)) {
        left_ = true;
        ShareKitManger::getInstance().AnalysisUMData("continue_stage_gems");
        removeOwnLayer();
        callbackObj.revivalGameStage();
        refreshMapCounters();
        return;
    }
    // The shop holds this offer and its layer until it puts them back.
    auto shop = ScreenLinks::createGemShopFor(self);
    // Checked before the layer is removed: without a shop the offer simply stays on screen.
    if (!shop) return;
    removeOwnLayer();
    if (mainLayer) mainLayer->addChild(shop.get(), 2);
}

void GiveUpOffer::onRetryClick() {
    if (left_ || !layer) return;
    // Set before the stage is left, so that a second tap cannot start another replay.
    left_ = true;
    auto self = shared_from_this();
    CommonUtils::playEffect(CommonUtils::ef_button);
    callbackObj.ExitChessBoxUnRegister();
    UIControl::retry(layer, stageInfoData.id);
}

void GiveUpOffer::giveUpToMap() {
    if (left_) return;
    left_ = true;
    auto self = shared_from_this();
    CommonUtils::playEffect(CommonUtils::ef_button);
    ShareKitManger::getInstance().AnalysisUMData("giveup_stage");
    callbackObj.ExitChessBoxUnRegister();
    UIControl::giveup();
}
