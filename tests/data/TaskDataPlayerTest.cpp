/*
 * Runs TaskDataPlayer through simulated starts of the game and checks its daily tasks, weekly
 * task, login streak and payouts. Where the tasks matter, a test fills picks first and then calls
 * startOn, because the draws happen during the start; the weekly task takes the first pick,
 * followed by A, B and C. Progress passes from one start to the next through the saved TaskInfo
 * record, not through the instance. The parameterised suites replay lists of (year, yday) dates,
 * where yday 1 is 1 January.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "data/DataFixture.h"

namespace {

// Weekly pool picks: 0..5 "Fruit" of kinds 1..6, 6 "Stage", 7 "DailyTask".
constexpr int kWeekFruitApple = 0, kWeekStage = 6, kWeekDaily = 7;

// Adds restarts on a chosen day to the data fixture. A test may start several times, and then uses
// the reference from its latest start.
class TaskTest : public DataTest {
protected:
    // One start of the game on the given day: a new run reads the date once.
    TaskDataPlayer& startOn(int year, int yday) {
        // The date has to be in place before the instance is rebuilt: set afterwards, it would
        // leave the new run on the previous day.
        today = date(year, yday);
        TaskDataPlayer::resetInstance();
        return TaskDataPlayer::getInstance();
    }
    // startOn leaves this object alone, so balances add up over restarts; tests note them first
    // and compare differences.
    PlayerData& player() { return PlayerData::getInstance(); }
};

// Shows how picks map to tasks: 6 draws weekly TaskDescribe20, 2 in A gives TaskDescribe3, 4 in B
// gives TaskDescribe11 and 0 in C gives TaskDescribe13.
TEST_F(TaskTest, FirstStartDrawsEverythingAndWritesTheFile) {
    picks = {kWeekStage, 2, 4, 0};
    TaskDataPlayer& t = startOn(2026, 100);
    EXPECT_EQ(t.getLoginDays(), 1);
    EXPECT_FALSE(t.getLoginRewardFlag());
    EXPECT_EQ(t.getTaskWeekDescribes(), "TaskDescribe20");
    EXPECT_EQ(t.getDailtaskDescribesByType("A"), "TaskDescribe3");
    EXPECT_EQ(t.getDailtaskDescribesByType("B"), "TaskDescribe11");
    EXPECT_EQ(t.getDailtaskDescribesByType("C"), "TaskDescribe13");
    EXPECT_EQ(t.getDailtaskNumByType("B").num, 150);
    EXPECT_EQ(t.getDailtaskValueByType("C"), 2);
    EXPECT_EQ(t.getTaskWeekValue(), 5);
    EXPECT_EQ(t.getTaskWeekNum().num, 20);
    EXPECT_TRUE(saved("TaskInfo"));
    const Value onDisk = readSave("TaskInfo", "TaskInfo");
    // The stored date is what a later start has to compare with, so it must reach the disk on the
    // very first start.
    EXPECT_EQ(onDisk["year"].intOr(0), 2026);
    EXPECT_EQ(onDisk["yday"].intOr(0), 100);
}

TEST_F(TaskTest, SecondStartOnTheSameDayDrawsAndWritesNothing) {
    picks = {kWeekStage, 2, 4, 0};
    startOn(2026, 100).addStageNum(2);
    markSave("TaskInfo");
    // Different picks from the first start, so that a wrongful redraw would change the record.
    picks = {kWeekDaily, 5, 5, 0};
    TaskDataPlayer& t = startOn(2026, 100);
    EXPECT_FALSE(writtenSinceMark("TaskInfo"));
    EXPECT_EQ(t.getLoginDays(), 1);
    // Counterpart to the check above: real progress does write, which proves that the mark can
    // detect a write at all.
    t.addStageNum(1);
    EXPECT_TRUE(writtenSinceMark("TaskInfo"));
}

// Two stages won before the restart count for both daily task C and the weekly stage task, so both
// must read back as 2.
TEST_F(TaskTest, SameDayKeepsTasksAndStreakWhenTheRecordIsReadBack) {
    picks = {kWeekStage, 2, 4, 0};
    startOn(2026, 100).addStageNum(2);
    picks = {kWeekDaily, 5, 5, 0};
    TaskDataPlayer& t = startOn(2026, 100);
    EXPECT_EQ(t.getLoginDays(), 1);
    EXPECT_EQ(t.getDailtaskDescribesByType("A"), "TaskDescribe3");
    EXPECT_EQ(t.getDailtaskNumByType("C").curNum, 2);
    EXPECT_EQ(t.getTaskWeekNum().curNum, 2);
}

// One list of starts; days is the streak expected after the last of them.
struct StreakCase {
    const char* what;
    std::vector<std::pair<int, int>> starts;  // (year, yday), in order
    int days;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StreakCase. Failures then show the case name instead of raw bytes.
void PrintTo(const StreakCase& c, std::ostream* os) { *os << c.what; }

// WithParamInterface rather than TestWithParam, since TaskTest already brings in the test base
// class and a second one would be ambiguous.
class LoginStreak : public TaskTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(LoginStreak, CountsStartsOnDaysInARow) {
    const StreakCase& c = GetParam();
    int days = 0;
    for (const auto& [year, yday] : c.starts) days = startOn(year, yday).getLoginDays();
    EXPECT_EQ(days, c.days) << c.what;
}

// Counts yday upwards without changing the year: (2026, 10, 8) gives days 10 to 17. Cases that
// cross a new year list their dates by hand.
std::vector<std::pair<int, int>> daysInARow(int year, int from, int count) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i) out.push_back({year, from + i});
    return out;
}

// The year-end cases need real year lengths: 2024 day 366 to 2025 day 1 is one day on, while 2024
// day 366 to 2026 day 1 only looks like it and falls back to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginStreak,
    ::testing::Values(StreakCase{"one start", {{2026, 10}}, 1},
                      StreakCase{"eight days in a row", daysInARow(2026, 10, 8), 8},
                      StreakCase{"ten days in a row stay at 8", daysInARow(2026, 10, 10), 8},
                      StreakCase{"a day missed after day 4", {{2026, 10}, {2026, 11}, {2026, 12}, {2026, 13}, {2026, 15}}, 1},
                      StreakCase{"twice on one day", {{2026, 10}, {2026, 10}, {2026, 11}}, 2},
                      StreakCase{"31 December to 1 January", {{2025, 364}, {2025, 365}, {2026, 1}}, 3},
                      StreakCase{"leap year end", {{2024, 366}, {2025, 1}}, 2},
                      StreakCase{"30 to 31 December of a leap year", {{2024, 365}, {2024, 366}}, 2},
                      StreakCase{"a year later, one day on", {{2025, 100}, {2026, 101}}, 1},
                      StreakCase{"a year and a day after 31 December", {{2024, 366}, {2026, 1}}, 1},
                      StreakCase{"the clock went back a day", {{2026, 50}, {2026, 49}}, 1}));

// Nine starts in a row reach a streak of 8 on the eighth and stay there, so the ninth pays the
// same 25 golds again.
TEST_F(TaskTest, LoginRewardsFollowTheStreakAndPayOncePerDay) {
    const long long golds = player().getGolds();
    const long long beans = player().getBeans();
    TaskDataPlayer* t = nullptr;
    for (int i = 0; i < 9; ++i) {
        t = &startOn(2026, 20 + i);
        EXPECT_TRUE(t->getLoginReward()) << i;
        EXPECT_FALSE(t->getLoginReward()) << i;
        EXPECT_TRUE(t->getLoginRewardFlag());
    }
    EXPECT_EQ(t->getLoginDays(), 8);
    // 250 + 800 beans; 3 + 7 + 10 + 15 + 20 + 25 + 25 golds.
    EXPECT_EQ(player().getBeans(), beans + 1050);
    // 3 + 7 + 10 + 15 + 20 + 25 + 25 = 105, seven of the nine claims; the other two paid beans.
    EXPECT_EQ(player().getGolds(), golds + 105);
    // A missed day starts over with the 250-bean reward.
    t = &startOn(2026, 40);
    EXPECT_FALSE(t->getLoginRewardFlag());
    EXPECT_TRUE(t->getLoginReward());
    EXPECT_EQ(player().getBeans(), beans + 1300);
}

struct WeekCase {
    const char* what;
    std::pair<int, int> first, second;
    bool kept;
};

void PrintTo(const WeekCase& c, std::ostream* os) { *os << c.what; }

class WeeklyTask : public TaskTest, public ::testing::WithParamInterface<WeekCase> {};

// The second start offers a different weekly pick, so a redraw shows twice: in the description and
// in progress falling from 3 to 0. Cases a year apart make sure that neither the weekday nor the
// day of the year is compared alone.
TEST_P(WeeklyTask, LastsFromSundayToSaturday) {
    const WeekCase& c = GetParam();
    picks = {kWeekStage};
    startOn(c.first.first, c.first.second).addStageNum(3);
    picks = {kWeekDaily};
    TaskDataPlayer& t = startOn(c.second.first, c.second.second);
    EXPECT_EQ(t.getTaskWeekDescribes(), c.kept ? "TaskDescribe20" : "TaskDescribe21") << c.what;
    EXPECT_EQ(t.getTaskWeekNum().curNum, c.kept ? 3 : 0) << c.what;
}

// 2026-01-04 is a Sunday (yday 4); 2025-12-28 a Sunday (yday 362).
INSTANTIATE_TEST_SUITE_P(
    Cases, WeeklyTask,
    ::testing::Values(WeekCase{"Sunday to Saturday", {2026, 4}, {2026, 10}, true},
                      WeekCase{"Saturday to the next Sunday", {2026, 10}, {2026, 11}, false},
                      WeekCase{"two weeks later", {2026, 5}, {2026, 19}, false},
                      WeekCase{"a week across new year", {2025, 363}, {2026, 3}, true},
                      WeekCase{"across new year into the next week", {2025, 363}, {2026, 4}, false},
                      WeekCase{"the same weekday a year later", {2025, 8}, {2026, 7}, false},
                      WeekCase{"same day of the year a year later", {2025, 6}, {2026, 6}, false}));

// loginClaims and dailyClaims are totals over all starts; weekKept and weekStages describe the
// weekly task after the last one.
struct ClockDaysCase {
    const char* what;
    std::vector<std::pair<int, int>> starts;  // (year, yday), in order
    int days;
    int loginClaims, dailyClaims;  // claims that paid
    bool weekKept;
    long long weekStages;
};

void PrintTo(const ClockDaysCase& c, std::ostream* os) { *os << c.what; }

class DaysAndTheClock : public TaskTest, public ::testing::WithParamInterface<ClockDaysCase> {};

// At every start the player claims the login reward, wins five stages and
// claims the daily stage task: only a later day may pay either again.
TEST_P(DaysAndTheClock, AnEarlierDayChangesNothing) {
    // Traced for days 50, 49, 51: day 50 pays both claims, day 49 pays neither but its five stages
    // still count, and day 51 pays both again. The streak is 2, counted from day 50, and the week
    // holds 15 stages.
    const ClockDaysCase& c = GetParam();
    picks = {kWeekStage, 0, 0, 0};
    int loginClaims = 0, dailyClaims = 0;
    TaskDataPlayer* t = nullptr;
    for (const auto& [year, yday] : c.starts) {
        t = &startOn(year, yday);
        loginClaims += t->getLoginReward() ? 1 : 0;
        t->addStageNum(5);
        dailyClaims += t->getDailtaskRewardByType("C") ? 1 : 0;
    }
    EXPECT_EQ(t->getLoginDays(), c.days);
    EXPECT_EQ(loginClaims, c.loginClaims);
    EXPECT_EQ(dailyClaims, c.dailyClaims);
    EXPECT_EQ(t->getTaskWeekDescribes() == "TaskDescribe20", c.weekKept);
    EXPECT_EQ(t->getTaskWeekNum().curNum, c.weekStages);
}

// 2026 yday 50 is a Thursday, in the week of yday 46 to 52; 2026-01-01 is a
// Thursday too, in the week from 2025-12-28.
INSTANTIATE_TEST_SUITE_P(
    Cases, DaysAndTheClock,
    ::testing::Values(
        ClockDaysCase{"forward a day", {{2026, 50}, {2026, 51}}, 2, 2, 2, true, 10},
        ClockDaysCase{"a day back", {{2026, 50}, {2026, 49}}, 1, 1, 1, true, 10},
        ClockDaysCase{"a day back, then right again", {{2026, 50}, {2026, 49}, {2026, 50}}, 1, 1, 1, true, 15},
        ClockDaysCase{"a day back, then the next real day", {{2026, 50}, {2026, 49}, {2026, 51}}, 2, 2, 2, true, 15},
        ClockDaysCase{"a week back, then right again", {{2026, 50}, {2026, 43}, {2026, 50}}, 1, 1, 1, true, 15},
        ClockDaysCase{"a week forward", {{2026, 50}, {2026, 57}}, 1, 2, 2, false, 0},
        ClockDaysCase{"back over new year, then the next day", {{2026, 1}, {2025, 365}, {2026, 2}}, 2, 2, 2, true, 15}));

// Pins the conventions the date cases rest on: weekday 1 is Sunday and 7 is Saturday, and a yday
// past the year's end rolls over into the next year. 2000 is a leap year as a multiple of 400;
// 2100 is not.
TEST(TaskDates, CalendarHelpersAgree) {
    EXPECT_EQ(dayOf(2026, 4).weekday, 1);
    EXPECT_EQ(dayOf(2025, 362).weekday, 1);
    EXPECT_EQ(dayOf(2026, 10).weekday, 7);
    EXPECT_EQ(dayOf(2024, 366).yday, 366);
    EXPECT_EQ(dayOf(2024, 367).year, 2025);
    EXPECT_EQ(DataClock::yearLength(2000), 366);
    EXPECT_EQ(DataClock::yearLength(2100), 365);
}

TEST_F(TaskTest, DailyProgressIsCappedAndWeeklyIsNot) {
    picks = {kWeekFruitApple, 0, 0, 0};  // week: apples; A: 100 apples; B: 150 apples
    TaskDataPlayer& t = startOn(2026, 100);
    // Kind 2 matches none of the three apple tasks, so its 40 must not show up in any count.
    t.addFruitNum({{1, 95}, {2, 40}});
    t.addFruitNum({{1, 20}});
    // 95 + 20 = 115 is cut to A's target of 100, while B, with a target of 150, still shows 115.
    EXPECT_EQ(t.getDailtaskNumByType("A").curNum, 100);
    EXPECT_EQ(t.getDailtaskNumByType("B").curNum, 115);
    t.addFruitNum({{1, 900}});
    EXPECT_EQ(t.getDailtaskNumByType("B").curNum, 150);
    // 95 + 20 + 900: the weekly count runs on past its target.
    EXPECT_EQ(t.getTaskWeekNum().curNum, 1015);
    t.addFruitNum({});
    EXPECT_EQ(startOn(2026, 100).getTaskWeekNum().curNum, 1015);
}

// Reads the file right after the win, with no restart between, so a save put off until later would
// fail here.
TEST_F(TaskTest, WeeklyStageCountIsSavedWithTheWin) {
    picks = {kWeekStage};
    startOn(2026, 100).addStageNum(1);
    const Value onDisk = readSave("TaskInfo", "TaskInfo");
    EXPECT_EQ(onDisk["weekTaskList"]["curNum"].intOr(0), 1);
    EXPECT_EQ(onDisk["dailyTask"]["TaskC"]["curNum"].intOr(0), 1);
}

TEST_F(TaskTest, ClaimsPayOnlyWhenDoneAndNotYetClaimed) {
    picks = {kWeekDaily, 0, 0, 0};
    TaskDataPlayer& t = startOn(2026, 100);
    const long long golds = player().getGolds();
    EXPECT_FALSE(t.getDailtaskRewardByType("C"));
    t.addStageNum(5);
    EXPECT_TRUE(t.getDailtaskRewardByType("C"));
    EXPECT_TRUE(t.getGetDailTaskRewardFlagByType("C"));
    EXPECT_FALSE(t.getDailtaskRewardByType("C"));
    EXPECT_EQ(player().getGolds(), golds + 2);
    // An unknown type is an error, unlike an unfinished or already claimed task, which just
    // returns false.
    EXPECT_THROW(t.getDailtaskRewardByType("D"), std::invalid_argument);

    // Nine steps leave the weekly task short and the tenth completes it.
    for (int i = 0; i < 9; ++i) t.addDailTaskNumForWeekTask(1);
    EXPECT_FALSE(t.getTaskWeekReward());
    t.addDailTaskNumForWeekTask(1);
    EXPECT_TRUE(t.getTaskWeekReward());
    EXPECT_FALSE(t.getTaskWeekReward());
    EXPECT_TRUE(t.getGetWeekTaskRewardFlag());
    // 2 golds from daily task C plus 5 from the weekly task.
    EXPECT_EQ(player().getGolds(), golds + 7);
    EXPECT_TRUE(startOn(2026, 100).getGetWeekTaskRewardFlag());
}

TEST_F(TaskTest, ClaimedDailyTasksFeedOnlyADailyTaskWeek) {
    picks = {kWeekStage};
    TaskDataPlayer& t = startOn(2026, 100);
    t.addDailTaskNumForWeekTask(1);
    EXPECT_EQ(t.getTaskWeekNum().curNum, 0);
    picks = {kWeekDaily};
    // Twenty days later lies in another week, which forces the weekly redraw that the new pick
    // needs.
    TaskDataPlayer& u = startOn(2026, 120);
    u.addDailTaskNumForWeekTask(1);
    EXPECT_EQ(u.getTaskWeekNum().curNum, 1);
}

TEST_F(TaskTest, MissingEmptyOrDamagedFileStartsOver) {
    for (const std::string& bytes : {std::string(), std::string("{broken"), std::string("\x01\x02\x03", 3)}) {
        writeRaw("TaskInfo", bytes);
        TaskDataPlayer& t = startOn(2026, 100);
        EXPECT_EQ(t.getLoginDays(), 1);
        EXPECT_TRUE(t.record()["dailyTask"]["TaskA"].isTable());
        EXPECT_TRUE(saved("TaskInfo"));
    }
    // Three rounds lead up to number 3: an unreadable file is kept under a numbered name, not
    // overwritten by the next one.
    EXPECT_TRUE(std::filesystem::exists(savePath("TaskInfo") + ".bad3"));
    // A readable record whose fields have the wrong kinds is rolled afresh.
    ASSERT_TRUE(GF_saveTableToFile(Value::table({{"days", "many"}, {"dailyTask", 3}}), "TaskInfo", savePath("TaskInfo")));
    TaskDataPlayer& t = startOn(2026, 101);
    EXPECT_EQ(t.getLoginDays(), 1);
    // The record written above has no weekTaskList at all, so a number here means that the weekly
    // task was drawn anew.
    EXPECT_TRUE(t.record()["weekTaskList"]["num"].isNumber());
}

}  // namespace
