/*
 * Shows the login streak as numbered slots and pays the reward of the current day. initButton
 * draws every slot from the task records, and it serves both the first display and the redraw
 * after a claim or a refused tap. onGetClick takes no slot number: it asks the records which day
 * it is, so the slot that is paid does not depend on which button was tapped.
 */
#include "screens/TaskLoginView.h"

#include <algorithm>

#include "data/ShareKitManger.h"
#include "data/TaskDataPlayer.h"
#include "engine/control_button.h"
#include "engine/sprite.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/GameInstance.h"
#include "frame/UI.h"
#include "screens/MapCounters.h"
#include "screens/ScreenText.h"

namespace {
TaskDataPlayer& tasks() {
    return GV_Instance.taskDataPlayer ? *GV_Instance.taskDataPlayer : TaskDataPlayer::getInstance();
}
// Builds the numbered outlet and text names: slot("tBtn_", 3) gives "tBtn_3".
std::string slot(const char* part, int i) { return part + std::to_string(i); }
}  // namespace

const LayoutBindingTable& TaskLoginView::bindings() const {
    using V = TaskLoginView;
    static const auto t =
        LayoutBindings<V>().on("onGetClick", &V::onGetClick).on("onCloseClick", &V::onCloseClick);
    return t;
}

void TaskLoginView::initUI() {
    registTouch(Constants::DialogTouch.shield);
    raiseOutletsNamed("tBtn_", Constants::DialogTouch.buttons);
    UI::setLabelKey(outletNode("lb_loginreward"), "LabelReward");
    ScreenText::fit(outletNode("lb_loginreward"), 320, 60);
    initButton();
}

// Works in passes: all slots get the look of a later day, those up to today are marked received,
// and today's is opened again if its reward is still due. On day 3, unclaimed, slots 1 and 2 read
// as received, 3 has the one enabled button and 4 to 8 show their amounts.
void TaskLoginView::initButton() {
    TaskDataPlayer& records = tasks();
    const int day = records.getLoginDays();
    for (int i = 1; i <= kSlots; ++i) {
        const Value reward = TaskDataPlayer::loginReward(i);
        if (engine::Node* tick = outletNode(slot("sp_ok", i))) tick->setVisible(false);
        if (auto* button = outlet<engine::ControlButton>(slot("tBtn_", i))) button->setEnabled(false);
        if (engine::Node* value = outletNode(slot("lb_value", i))) {
            value->setVisible(true);
            // A reward without a numeric value shows 0 rather than failing.
            UI::setLabelText(value, std::to_string(reward["value"].intOr(0)));
        }
        if (auto* icon = outlet<engine::Sprite>(slot("sp_reward", i)))
            UI::setSpriteWithFileFormPlist(icon, reward["rewadType"].stringOr("") == "Beans" ? "coin_small.png"
                                                                                         : "gem_small.png");
        UI::setLabelKey(outletNode(slot("lb_day", i)), slot("LoginTask", i));
        UI::setLabelKey(outletNode(slot("lb_receive_", i)), "LabelReceive");
    }
    // The cap keeps a streak longer than the slots from naming outlets past the last one: day 10
    // marks all 8, day 0 marks none.
    for (int i = 1; i <= std::min(day, kSlots); ++i) {
        if (engine::Node* tick = outletNode(slot("sp_ok", i))) tick->setVisible(true);
        if (engine::Node* value = outletNode(slot("lb_value", i))) value->setVisible(false);
        UI::setLabelKey(outletNode(slot("lb_receive_", i)), "LabelReceived");
    }
    // The range test matters here as well, since day is used directly as a slot number.
    if (day >= 1 && day <= kSlots && !records.getLoginRewardFlag()) {
        if (engine::Node* tick = outletNode(slot("sp_ok", day))) tick->setVisible(false);
        if (engine::Node* value = outletNode(slot("lb_value", day))) value->setVisible(true);
        if (auto* button = outlet<engine::ControlButton>(slot("tBtn_", day))) button->setEnabled(true);
        UI::setLabelKey(outletNode(slot("lb_receive_", day)), "LabelReceive");
    }
    for (int i = 1; i <= kSlots; ++i) {
        // Fitting waits for the last pass because the receive text of a slot can change more than
        // once above.
        ScreenText::fit(outletNode(slot("lb_day", i)), 110, 36);
        ScreenText::fit(outletNode(slot("lb_receive_", i)), 100, 50);
    }
}

void TaskLoginView::onGetClick() {
    TaskDataPlayer& records = tasks();
    // Today's reward pays once, whatever taps or screens ask again.
    const int day = records.getLoginDays();
    if (records.getLoginRewardFlag() || day < 1 || day > kSlots) return initButton();
    ShareKitManger::getInstance().AnalysisUMData(Constants::GET_LOGIN_REWARD);
    CommonUtils::playEffect(CommonUtils::ef_button);
    // Paid before initButton runs again, because the redraw reads the claimed flag from the same
    // records.
    records.getLoginReward();
    refreshMapCounters();
    initButton();
    onCloseClick();
}

void TaskLoginView::onCloseClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    if (layer && layer->getParent()) removeOwnLayer();
}
