#pragma once
// The task screen: the three daily tasks A, B and C and the weekly task,
// each with its progress, reward and a claim button that is enabled only
// while the reward is due. A claim pays through the task records, refreshes
// the map's counters and closes the screen.

#include <string>
#include <string_view>

#include "frame/LayoutLayer.h"

class TaskDailyView : public LayoutLayer {
public:

    TaskDailyView() : LayoutLayer("meirirenwu") {}
    const LayoutBindingTable& bindings() const override;

    void onGetTaskARewardClick() { claimDaily("A"); }
    void onGetTaskBRewardClick() { claimDaily("B"); }
    void onGetTaskCRewardClick() { claimDaily("C"); }
    void onWeekTaskClick();
    void onCloseClick();

    // Fills the rows from the task records.
    void updateDailyRows();
    void updateWeekRow();

protected:
    void initUI() override;

private:
    void claimDaily(std::string_view letter);
    // Fills one row; the outlets are named by the row's parts.
    struct RowOutlets {
        std::string tick, receive, curNum, num, describe, value, button;
    };
    void fillRow(const RowOutlets& row, long long curNum, long long num, const std::string& describeKey,
                 long long value, bool claimed);
};
