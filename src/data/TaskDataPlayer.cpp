/*
 * Loads the player's task record, moves it on to today's date and pays out task and login rewards.
 * Construction does the whole date step: it reads the day, loads or defaults the record, and
 * roll() redraws expired tasks and advances the login streak. Since this happens once per
 * instance, a game left open past midnight keeps its day until the instance is made anew.
 * Afterwards the counting methods raise curNum inside record_, and the reward methods check it,
 * pay through PlayerData and set a claimed mark before saving.
 */
#include "data/TaskDataPlayer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/PlayerData.h"
#include "data/SaveSlot.h"

namespace {

constexpr std::string_view kFile = "TaskInfo";
constexpr std::string_view kTable = "TaskInfo";

// A function-local static is built at first use, so the store does not depend on the start-up
// order of other globals.
std::unique_ptr<TaskDataPlayer>& slot() {
    static std::unique_ptr<TaskDataPlayer> instance;
    return instance;
}

// A new task carries no curNum and no getRewardFlag. Readers take these as 0 and false, so drawing
// a task is enough to reset its progress. fruitType 0 is left out and marks a task that does not
// count fruit.
Value task(std::string describe, int fruitType, int num, int value, const char* taskType = nullptr) {
    Value t = Value::table({{"describe", describe}, {"num", num}, {"rewadType", "Diamons"}, {"value", value}});
    if (fruitType > 0) t.set("fruitType", fruitType);
    if (taskType) t.set("taskType", taskType);
    return t;
}

std::string describeKey(int n) { return "TaskDescribe" + std::to_string(n); }

// Without a stored date the result stands for no real day, so callers must test the year first, as
// storedSaturday() does and roll() does through dated.
long long absoluteOf(const Value& rec) {
    return DataClock::absoluteDay(static_cast<int>(rec["year"].intOr(0)), static_cast<int>(rec["yday"].intOr(0)));
}

// The stored week's Saturday as an absolute day: the stored fields hold it
// as a day of the year, and the week always holds the last start day.
std::optional<long long> storedSaturday(const Value& rec) {
    if (rec["year"].intOr(0) <= 0 || rec["yday"].intOr(0) <= 0) return std::nullopt;
    const long long endYDay = rec["endYDay"].intOr(0);
    const long long lastStart = absoluteOf(rec);
    // endYDay carries no usable year, so the scan starts at the last start day and lets
    // dayFromAbsolute() handle a year's end. With a last start on day 363 of 365, a Tuesday, and
    // endYDay 2, the match comes at k = 4.
    for (int k = 0; k < 7; ++k) {
        const CalendarDay d = DataClock::dayFromAbsolute(lastStart + k);
        if (d.yday == endYDay && d.weekday == 7) return lastStart + k;
    }
    // The stored week cannot be placed; roll() then draws a new weekly task, as for an expired
    // one.
    return std::nullopt;
}

// A task without num would read as 0 of 0 and pass isDone(), so roll() replaces records that fail
// this test.
bool isTaskRecord(const Value& v) { return v.isTable() && v["num"].isNumber() && v["describe"].isString(); }

// Finished and still unclaimed: 100 of 100 gives true, and false once the reward is taken. The
// comparison is >= because weekly counts may run past num.
bool isDone(const Value& t) { return t["curNum"].intOr(0) >= t["num"].intOr(0) && !t["getRewardFlag"].boolOr(false); }

}  // namespace

// Describe keys run on across the pools: 1 to 6 for TaskA, 7 to 12 for TaskB, 13 for TaskC, then
// 14 to 21 in weekPool(). Another name gives an empty table.
Value TaskDataPlayer::dailyPool(std::string_view letter) {
    Value pool = Value::table();
    if (letter == "TaskA")
        for (int k = 1; k <= 6; ++k) pool.append(task(describeKey(k), k, 100, 2));
    else if (letter == "TaskB")
        for (int k = 1; k <= 6; ++k) pool.append(task(describeKey(6 + k), k, 150, 2));
    else if (letter == "TaskC")
        pool.append(task(describeKey(13), 0, 5, 2));
    return pool;
}

// taskType decides which counting method feeds the task: addFruitNum(), addStageNum() or
// addDailTaskNumForWeekTask().
Value TaskDataPlayer::weekPool() {
    Value pool = Value::table();
    for (int k = 1; k <= 6; ++k) pool.append(task(describeKey(13 + k), k, 1000, 5, "Fruit"));
    pool.append(task(describeKey(20), 0, 20, 5, "Stage"));
    pool.append(task(describeKey(21), 0, 10, 5, "DailyTask"));
    return pool;
}

Value TaskDataPlayer::loginReward(int day) {
    static constexpr struct {
        const char* type;
        int value;
    } rewards[] = {{"Beans", 250}, {"Diamons", 3}, {"Beans", 800}, {"Diamons", 7},
                   {"Diamons", 10}, {"Diamons", 15}, {"Diamons", 20}, {"Diamons", 25}};
    if (day < 1 || day > 8) return Value();
    return Value::table({{"rewadType", rewards[day - 1].type}, {"value", rewards[day - 1].value}});
}

Value TaskDataPlayer::defaultRecord() {
    return Value::table({{"isFirstLogin", false},
                         {"days", 0},
                         {"year", 0},
                         {"yday", 0},
                         {"endYear", 0},
                         {"endYDay", 0},
                         {"weekTaskList", Value::table()},
                         {"dailyTask", Value::table()}});
}

TaskDataPlayer& TaskDataPlayer::getInstance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!slot()) slot().reset(new TaskDataPlayer());
    return *slot();
}

// References taken from getInstance() dangle after this. The next getInstance() reads the date and
// the save again.
void TaskDataPlayer::resetInstance() { slot().reset(); }

TaskDataPlayer::TaskDataPlayer() : today_(DataClock::today()) {
    SaveSlot::ReadResult read = SaveSlot::read(kFile, kTable);
    if (read.outcome == SaveSlot::ReadOutcome::Read) {
        record_ = read.record;
        // Fields of the wrong kind fall back to the default form.
        const Value defaults = defaultRecord();
        // Only keys of the default form are checked. daysRewardFlag is not among them; its reader
        // falls back to false.
        for (const auto& [key, v] : defaults.tableRef())
            if (record_[key].kind() != v.kind()) record_.set(key, v);
    } else {
        // The default record has year 0 and days 0, which makes roll() draw every task and start
        // the streak at day 1.
        record_ = defaultRecord();
        changed_ = true;
    }
    roll();
}

void TaskDataPlayer::roll() {
    const long long today = DataClock::absoluteDay(today_.year, today_.yday);
    const long long last = absoluteOf(record_);
    const bool dated = record_["year"].intOr(0) > 0;
    // Only a later day moves anything on: a clock set back a day or a week
    // must not hand out the same rewards again, nor count its return as the
    // next day.
    const bool laterDay = !dated || today > last;
    const int L = DataClock::yearLength(today_.year);

    // Weekly.
    const long long saturday = today + 7 - today_.weekday;
    const std::optional<long long> stored = storedSaturday(record_);
    // weekday runs to 7 on Saturday, so this week's Saturday is today plus 7 minus weekday. A
    // stored Saturday equal to it keeps the task and its progress; an earlier one means the week
    // is over.
    if (!isTaskRecord(record_["weekTaskList"]) || !stored || *stored < saturday) {
        const Value pool = weekPool();
        record_.set("weekTaskList", pool[DataClock::pickIndex(static_cast<int>(pool.tableRef().length())) + 1]);
        // Day 363 of a 365-day year with weekday 3 gives s = 367, stored as endYDay 2. A remainder
        // of 0 stands for the year's last day and is stored as L.
        const long long s = today_.yday + 7 - today_.weekday;
        long long endYDay = s % L;
        record_.set("endYear", s / L);
        record_.set("endYDay", endYDay == 0 ? L : endYDay);
        changed_ = true;
    }

    // Daily.
    const Value& daily = record_["dailyTask"];
    // One malformed task is enough to redraw all three, even on the same day.
    const bool held = isTaskRecord(daily["TaskA"]) && isTaskRecord(daily["TaskB"]) && isTaskRecord(daily["TaskC"]);
    if (!held || laterDay) {
        Value fresh = Value::table();
        for (const char* letter : {"TaskA", "TaskB", "TaskC"}) {
            const Value pool = dailyPool(letter);
            // The + 1 shifts the zero-based pick to the table's one-based positions.
            fresh.set(letter, pool[DataClock::pickIndex(static_cast<int>(pool.tableRef().length())) + 1]);
        }
        record_.set("dailyTask", fresh);
        changed_ = true;
    }

    // Login step.
    const long long days = record_["days"].intOr(0);
    if (days == 0 || laterDay) {
        // Uses last, taken before the lines below overwrite the stored date.
        const bool nextDay = dated && today == last + 1;
        record_.set("year", today_.year);
        record_.set("yday", today_.yday);
        record_.set("daysRewardFlag", false);
        // A next-day start adds one and stays at 8 from there on: 3 becomes 4, 8 stays 8. A gap of
        // two days or more returns to 1. From days 0 the clamp gives 1.
        record_.set("days", (days != 0 && !nextDay) ? 1 : std::clamp<long long>(days + 1, 1, 8));
        changed_ = true;
    }

    if (changed_) save();
}

void TaskDataPlayer::save() {
    SaveSlot::write(kFile, kTable, record_);
    changed_ = false;
}

const Value& TaskDataPlayer::dailyTask(std::string_view letter) const {
    // A clearing that gathers pieces asks for A and B: the three tasks' keys are made once.
    static const Key daily("dailyTask"), taskA("TaskA"), taskB("TaskB"), taskC("TaskC");
    // Any other letter is looked up by its built name, and getDailtaskRewardByType() turns a
    // result that is no table into an exception.
    const Key* known = letter == "A" ? &taskA : letter == "B" ? &taskB : letter == "C" ? &taskC : nullptr;
    const Value& tasks = record_[daily];
    return known ? tasks[*known] : tasks["Task" + std::string(letter)];
}

TaskDataPlayer::Progress TaskDataPlayer::getDailtaskNumByType(std::string_view letter) const {
    const Value& t = dailyTask(letter);
    return {t["curNum"].intOr(0), t["num"].intOr(0)};
}

std::string TaskDataPlayer::getDailtaskDescribesByType(std::string_view letter) const {
    return dailyTask(letter)["describe"].stringOr("");
}

long long TaskDataPlayer::getDailtaskValueByType(std::string_view letter) const {
    return dailyTask(letter)["value"].intOr(0);
}

bool TaskDataPlayer::getGetDailTaskRewardFlagByType(std::string_view letter) const {
    return dailyTask(letter)["getRewardFlag"].boolOr(false);
}

// The done test comes first, so a second call for the same task pays nothing.
bool TaskDataPlayer::pay(const Value& t) {
    if (!isDone(t)) return false;
    SaveSlot::ActionUnit claim;  // the reward and the claimed mark
    const long long value = t["value"].intOr(0);
    PlayerData& player = PlayerData::getInstance();
    // The pools above give "Diamons", which takes the addGolds() branch.
    if (t["rewadType"].stringOr("") == "Beans")
        player.addBeans(value);
    else
        player.addGolds(value);
    // t refers to the task inside record_, so the mark is part of what save() writes.
    t.set("getRewardFlag", true);
    save();
    return true;
}

bool TaskDataPlayer::getDailtaskRewardByType(std::string_view letter) {
    const Value& t = dailyTask(letter);
    if (!t.isTable()) throw std::invalid_argument("dailyTask is nil " + std::string(letter));
    return pay(t);
}

TaskDataPlayer::Progress TaskDataPlayer::getTaskWeekNum() const {
    const Value& t = record_["weekTaskList"];
    return {t["curNum"].intOr(0), t["num"].intOr(0)};
}

std::string TaskDataPlayer::getTaskWeekDescribes() const { return record_["weekTaskList"]["describe"].stringOr(""); }
long long TaskDataPlayer::getTaskWeekValue() const { return record_["weekTaskList"]["value"].intOr(0); }
bool TaskDataPlayer::getGetWeekTaskRewardFlag() const {
    return record_["weekTaskList"]["getRewardFlag"].boolOr(false);
}

// Needs no table check, since roll() has put a valid weekly task in place.
bool TaskDataPlayer::getTaskWeekReward() { return pay(record_["weekTaskList"]); }

int TaskDataPlayer::getLoginDays() const { return static_cast<int>(record_["days"].intOr(0)); }
bool TaskDataPlayer::getLoginRewardFlag() const { return record_["daysRewardFlag"].boolOr(false); }

bool TaskDataPlayer::getLoginReward() {
    const int day = getLoginDays();
    const Value reward = loginReward(day);
    // Tested before the claimed flag, so a day outside 1..8 throws even if the flag is set.
    if (reward.isNil()) throw std::invalid_argument("LoginTask is nil " + std::to_string(day));
    if (getLoginRewardFlag()) return false;
    SaveSlot::ActionUnit claim;  // the reward and the claimed mark
    PlayerData& player = PlayerData::getInstance();
    if (reward["rewadType"].string() == "Beans")
        player.addBeans(reward["value"].intOr(0));
    else
        player.addGolds(reward["value"].intOr(0));
    record_.set("daysRewardFlag", true);
    save();
    return true;
}

// Runs at every clearing that gathers pieces: the keys are made once.
void TaskDataPlayer::addFruitNum(const std::map<int, int>& list) {
    if (list.empty()) return;
    static const Key fruitType("fruitType"), weekTaskList("weekTaskList"), taskType("taskType"), curNum("curNum"),
        num("num");
    // A kind missing from the list counts 0, and so does a negative amount, so progress cannot go
    // down here.
    auto countFor = [&](const Value& t) -> long long {
        auto it = list.find(static_cast<int>(t[fruitType].intOr(0)));
        return it == list.end() ? 0 : std::max(0, it->second);
    };
    const Value& week = record_[weekTaskList];
    // The weekly count is not capped, unlike the daily one below.
    if (week[taskType].stringOr("") == "Fruit") week.set(curNum, week[curNum].intOr(0) + countFor(week));
    for (std::string_view letter : {"A", "B"}) {
        const Value& t = dailyTask(letter);
        if (!t.isTable()) continue;
        // Capped at the target: 98 of 100 plus 5 gives 100.
        t.set(curNum, std::min(t[curNum].intOr(0) + countFor(t), t[num].intOr(0)));
    }
    save();
}

void TaskDataPlayer::addStageNum(int n) {
    if (n <= 0) return;
    const Value& c = dailyTask("C");
    // The same n feeds daily task C, capped at its num, and a weekly "Stage" task, uncapped.
    if (c.isTable()) c.set("curNum", std::min(c["curNum"].intOr(0) + n, c["num"].intOr(0)));
    const Value& week = record_["weekTaskList"];
    if (week["taskType"].stringOr("") == "Stage") week.set("curNum", week["curNum"].intOr(0) + n);
    save();
}

// pay() does not call this; finished daily tasks reach the weekly count through the caller.
void TaskDataPlayer::addDailTaskNumForWeekTask(int n) {
    const Value& week = record_["weekTaskList"];
    if (n <= 0 || week["taskType"].stringOr("") != "DailyTask") return;
    week.set("curNum", week["curNum"].intOr(0) + n);
    save();
}
