/*
 * Fills the daily and weekly task rows from the task records and pays a finished task when its
 * button is tapped. Both kinds of row go through fillRow, which chooses the tick, the texts and
 * the button state from the progress and the claimed flag. The claim handlers test the same
 * conditions again before paying, then refresh the map counters, redraw their rows and close the
 * screen.
 */
#include "screens/TaskDailyView.h"

#include "data/SaveSlot.h"
#include "data/ShareKitManger.h"
#include "data/TaskDataPlayer.h"
#include "engine/control_button.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/GameInstance.h"
#include "frame/UI.h"
#include "screens/MapCounters.h"
#include "screens/ScreenText.h"

namespace {
// The records on the global instance win when they are set, and the singleton is the fallback.
// Rows and claims both look the records up here, so they work on the same data.
TaskDataPlayer& tasks() {
    return GV_Instance.taskDataPlayer ? *GV_Instance.taskDataPlayer : TaskDataPlayer::getInstance();
}
}  // namespace

const LayoutBindingTable& TaskDailyView::bindings() const {
    using V = TaskDailyView;
    // A static local: the table is built on the first call and shared by every instance, which
    // works because it holds member pointers and no object.
    static const auto t = LayoutBindings<V>()
                              .on("onGetTaskARewardClick", &V::onGetTaskARewardClick)
                              .on("onGetTaskBRewardClick", &V::onGetTaskBRewardClick)
                              .on("onGetTaskCRewardClick", &V::onGetTaskCRewardClick)
                              .on("onWeekTaskClick", &V::onWeekTaskClick)
                              .on("onCloseClick", &V::onCloseClick);
    return t;
}

void TaskDailyView::initUI() {
    registTouch(Constants::DialogTouch.shield);
    raiseOutletsNamed("tBtn_", Constants::DialogTouch.buttons);
    UI::setLabelKey(outletNode("lb_task"), "LabelTask");
    UI::setLabelKey(outletNode("lb_dailytask"), "LabelDailyTask");
    UI::setLabelKey(outletNode("lb_weektask"), "LabelWeekTask");
    // Fitting comes after the texts are set, since it shrinks a label to the text it holds at that
    // moment.
    ScreenText::fit(outletNode("lb_task"), 300, 60);
    ScreenText::fit(outletNode("lb_dailytask"), 520, 44);
    ScreenText::fit(outletNode("lb_weektask"), 520, 44);
    updateDailyRows();
    updateWeekRow();
}

// Puts the row back to its unclaimed, disabled look first and then opens the one state that
// applies, so it can run again on a row already shown. With a goal of 5, progress 3 leaves the
// button disabled and progress 5 enables it; once claimed, the tick shows and the button stays
// disabled.
void TaskDailyView::fillRow(const RowOutlets& row, long long curNum, long long num, const std::string& describeKey,
                            long long value, bool claimed) {
    if (engine::Node* tick = outletNode(row.tick)) tick->setVisible(false);
    UI::setLabelKey(outletNode(row.receive), "LabelReceive");
    UI::setLabelText(outletNode(row.curNum), std::to_string(curNum) + " /");
    UI::setLabelText(outletNode(row.num), std::to_string(num));
    // An empty key means there is no task text to show, so the description and the value below are
    // both blanked.
    UI::setLabelText(outletNode(row.describe), describeKey.empty() ? std::string() : UI::localizedText(describeKey));
    UI::setLabelText(outletNode(row.value), describeKey.empty() ? std::string() : std::to_string(value));

    auto* button = outlet<engine::ControlButton>(row.button);
    if (button) button->setEnabled(false);
    if (claimed) {
        UI::setLabelKey(outletNode(row.receive), "LabelReceived");
        if (engine::Node* tick = outletNode(row.tick)) tick->setVisible(true);
    } else if (button && num > 0 && curNum >= num) {
        // The test for num > 0 keeps a task without a goal closed: 0 of 0 would otherwise pass
        // curNum >= num.
        button->setEnabled(true);
    }
    // Done last because the claimed branch may have replaced the receive text with a longer or
    // shorter one.
    ScreenText::fit(outletNode(row.receive), 150, 60);
    ScreenText::fit(outletNode(row.describe), 320, 40);
}

void TaskDailyView::updateDailyRows() {
    TaskDataPlayer& records = tasks();
    for (std::string_view letter : {"A", "B", "C"}) {
        const std::string l(letter);
        const TaskDataPlayer::Progress p = records.getDailtaskNumByType(letter);
        // The letter completes the outlet names, so "A" gives sp_okA, lb_taskACurNum and tBtn_A.
        // The braces must keep the field order of RowOutlets, as every field is a string and a
        // swap would still compile.
        fillRow({"sp_ok" + l, "lb_receive" + l, "lb_task" + l + "CurNum", "lb_task" + l + "Num",
                 "lb_task" + l + "Describe", "lb_task" + l + "Value", "tBtn_" + l},
                p.curNum, p.num, records.getDailtaskDescribesByType(letter), records.getDailtaskValueByType(letter),
                records.getGetDailTaskRewardFlagByType(letter));
    }
}

void TaskDailyView::updateWeekRow() {
    TaskDataPlayer& records = tasks();
    const TaskDataPlayer::Progress p = records.getTaskWeekNum();
    fillRow({"sp_ok4", "lb_weekReceive", "lb_weekCurNum", "lb_weekNum", "lb_taskWeekDescribe", "lb_weekValue",
             "tBtn_4"},
            p.curNum, p.num, records.getTaskWeekDescribes(), records.getTaskWeekValue(),
            records.getGetWeekTaskRewardFlag());
}

void TaskDailyView::claimDaily(std::string_view letter) {
    TaskDataPlayer& records = tasks();
    const TaskDataPlayer::Progress p = records.getDailtaskNumByType(letter);
    // A second tap or a second screen finds the reward paid: it must count
    // toward the weekly task and pay only once. A stale screen shows the truth.
    if (records.getGetDailTaskRewardFlagByType(letter) || p.num <= 0 || p.curNum < p.num) return updateDailyRows();
    CommonUtils::playEffect(CommonUtils::ef_button);
    ShareKitManger::getInstance().AnalysisUMData(Constants::COMPLETE_MISSION);
    {
        // The unit lives for this block alone, so it has ended before the counters and the rows
        // are refreshed.
        SaveSlot::ActionUnit claim;  // the weekly count, the reward and the claimed mark
        records.addDailTaskNumForWeekTask(1);
        records.getDailtaskRewardByType(letter);
    }
    refreshMapCounters();
    updateDailyRows();
    onCloseClick();
}

void TaskDailyView::onWeekTaskClick() {
    TaskDataPlayer& records = tasks();
    const TaskDataPlayer::Progress p = records.getTaskWeekNum();
    // The same guard as for a daily claim: a reward already taken, a goal of zero or progress
    // short of the goal redraws the row and neither pays nor closes.
    if (records.getGetWeekTaskRewardFlag() || p.num <= 0 || p.curNum < p.num) return updateWeekRow();
    ShareKitManger::getInstance().AnalysisUMData(Constants::COMPLETE_MISSION);
    CommonUtils::playEffect(CommonUtils::ef_button);
    records.getTaskWeekReward();
    refreshMapCounters();
    updateWeekRow();
    onCloseClick();
}

void TaskDailyView::onCloseClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    // Once the layer has left its parent, a further close only plays the sound.
    if (layer && layer->getParent()) removeOwnLayer();
}
