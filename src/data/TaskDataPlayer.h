#pragma once
// The task records: three daily tasks, one weekly task and an eight-day
// login streak. Today's date is read once, when the store is created.
// Saved to "TaskInfo".

#include <map>
#include <memory>
#include <string_view>

#include "data/DataClock.h"
#include "frame/Value.h"

class TaskDataPlayer {
public:
    // Creates the store on the first call (reads the date, rolls, saves).
    static TaskDataPlayer& getInstance();
    static void resetInstance();

    struct Progress {
        long long curNum = 0;
        long long num = 0;
    };

    // Daily task letter "A", "B" or "C".
    Progress getDailtaskNumByType(std::string_view letter) const;
    std::string getDailtaskDescribesByType(std::string_view letter) const;
    long long getDailtaskValueByType(std::string_view letter) const;
    bool getGetDailTaskRewardFlagByType(std::string_view letter) const;
    // Pays the task's reward when it is done and not yet claimed; says
    // whether it paid. Throws "dailyTask is nil <letter>" for no such task.
    bool getDailtaskRewardByType(std::string_view letter);

    Progress getTaskWeekNum() const;
    std::string getTaskWeekDescribes() const;
    long long getTaskWeekValue() const;
    bool getGetWeekTaskRewardFlag() const;
    bool getTaskWeekReward();

    int getLoginDays() const;
    bool getLoginRewardFlag() const;
    // Pays today's login reward once; says whether it paid. Throws
    // "LoginTask is nil <day>" for a streak day with no reward.
    bool getLoginReward();

    // Pieces of each kind (1..6) cleared in one pass.
    void addFruitNum(const std::map<int, int>& taskFruitList);
    void addStageNum(int n);
    void addDailTaskNumForWeekTask(int n);

    const Value& record() const { return record_; }
    const CalendarDay& todayRead() const { return today_; }

    static Value defaultRecord();
    // The pools, as stored copies are made from them.
    static Value dailyPool(std::string_view letter);  // "TaskA", "TaskB", "TaskC"
    static Value weekPool();
    // {rewadType, value} of a streak day 1..8, nil otherwise.
    static Value loginReward(int day);

private:
    TaskDataPlayer();
    void roll();
    const Value& dailyTask(std::string_view letter) const;
    bool pay(const Value& task);
    void save();

    Value record_;
    CalendarDay today_;
    bool changed_ = false;
};
