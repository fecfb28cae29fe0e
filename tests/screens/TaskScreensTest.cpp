// The task and login-reward screens over the task records: what each row
// and slot shows by progress and claim state, what a claim pays, and that
// a reward asked for twice pays once.

#include "ShopFixture.h"
#include "frame/CommonUtils.h"
#include "screens/TaskDailyView.h"
#include "screens/TaskLoginView.h"

namespace {

// Weekly pool picks: 0..5 collect one kind, 6 stages, 7 "10 Daily Tasks".
constexpr int kWeekCollect = 0, kWeekStage = 6, kWeekDaily = 7;

// Tests script the draw through `picks`, call startOn to open a day, add progress to the record
// and only then open a view. They check what the view shows, then claim by a tap or by calling the
// handler directly. The direct call passes over the button's disabled state and so shows whether a
// repeated claim is refused behind the button too.
class TaskScreens : public ShopTest {
protected:
    // Looked up on each call, because startOn resets the instance and a stored reference would go
    // stale.
    TaskDataPlayer& tasks() { return TaskDataPlayer::getInstance(); }
    // Daily task A collects one kind of animal (100 of them).
    void collectForA(int n) {
        // The fallback 0 is no valid kind, so a missing field fails in the next line instead of
        // adding progress to a wrong one. That check leaves only this helper; the calling test
        // runs on.
        const int kind = static_cast<int>(tasks().record()["dailyTask"]["TaskA"]["fruitType"].intOr(0));
        ASSERT_GT(kind, 0);
        tasks().addFruitNum({{kind, n}});
    }
    std::shared_ptr<TaskDailyView> openTasks() { return openOnMain(LayoutLayer::create<TaskDailyView>()); }
    std::shared_ptr<TaskLoginView> openLogin() { return openOnMain(LayoutLayer::create<TaskLoginView>()); }
    // Expected texts come from the string table, so they are not tied to the wording of one
    // language.
    std::string text(std::string_view key) { return CommonUtils::localizableString(key); }
};

// The first three fields set up a case, the last two are what the row must then show. `what` only
// names the case in test output.
struct RowCase {
    const char* what;
    int collected;
    bool claimFirst;
    bool enabled;
    bool received;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.what; }

class DailyRow : public TaskScreens, public ::testing::WithParamInterface<RowCase> {};

TEST_P(DailyRow, ShowsProgressAndClaimState) {
    const RowCase& c = GetParam();
    // A weekly stage task keeps the weekly row out of this test: neither collecting nor claiming A
    // moves it, so its button must stay disabled.
    picks = {kWeekStage, 0, 0, 0};
    startOn(2026, 30);
    collectForA(c.collected);
    if (c.claimFirst) {
        ASSERT_TRUE(tasks().getDailtaskRewardByType("A"));
    }
    // Opened after the progress and the claim, so this checks how a row is first drawn, not how it
    // is refreshed.
    auto view = openTasks();
    // The daily count is capped at its target: 99 reads "99 /", while 130 reads "100 /".
    EXPECT_EQ(textOf(*view, "lb_taskACurNum"), std::to_string(std::min(c.collected, 100)) + " /");
    EXPECT_EQ(textOf(*view, "lb_taskANum"), "100");
    EXPECT_EQ(textOf(*view, "lb_taskADescribe"), text("TaskDescribe1"));
    EXPECT_EQ(textOf(*view, "lb_taskAValue"), "2");
    EXPECT_EQ(enabled(*view, "tBtn_A"), c.enabled);
    EXPECT_EQ(textOf(*view, "lb_receiveA"), text(c.received ? "LabelReceived" : "LabelReceive"));
    EXPECT_EQ(visible(*view, "sp_okA"), c.received);
    // The other rows are untouched by A's progress.
    EXPECT_FALSE(enabled(*view, "tBtn_C"));
    EXPECT_FALSE(enabled(*view, "tBtn_4"));
}

// 99 and 100 stand on either side of the target. The last case has 100 as well but is disabled,
// since a button needs a task that is both done and unclaimed.
INSTANTIATE_TEST_SUITE_P(Cases, DailyRow,
                         ::testing::Values(RowCase{"not started", 0, false, false, false},
                                           RowCase{"one short", 99, false, false, false},
                                           RowCase{"done", 100, false, true, false},
                                           RowCase{"past done shows the target", 130, false, true, false},
                                           RowCase{"claimed", 100, true, false, true}));

TEST_F(TaskScreens, ADailyClaimPaysClosesAndReadsReceivedAfter) {
    picks = {kWeekDaily, 0, 0, 0};
    startOn(2026, 30);
    collectForA(100);
    // Read as a base, so the test does not depend on the balance a new player starts with.
    const long long gems = player().getGolds();
    auto view = openTasks();
    // Cleared after the view is open, so that only events sent by the tap are compared.
    ShareKitManger::getInstance().clearRecordedCalls();
    const auto gone = tapLetGo(view, "tBtn_A");
    EXPECT_EQ(player().getGolds(), gems + 2);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(ShareKitManger::getInstance().recordedCalls("AnalysisUMData"),
              (std::vector<BridgeCall>{{"AnalysisUMData", {"complete_mission"}}}));
    EXPECT_EQ(tasks().getTaskWeekNum().curNum, 1) << "a daily claim feeds the 10-daily-tasks week";

    auto again = openTasks();
    EXPECT_FALSE(enabled(*again, "tBtn_A"));
    EXPECT_EQ(textOf(*again, "lb_receiveA"), text("LabelReceived"));
    EXPECT_TRUE(visible(*again, "sp_okA"));
    EXPECT_EQ(textOf(*again, "lb_weekCurNum"), "1 /");
}

TEST_F(TaskScreens, ADisabledRowTappedPaysNothing) {
    picks = {kWeekDaily, 0, 0, 0};
    startOn(2026, 30);
    collectForA(99);
    const long long gems = player().getGolds();
    auto view = openTasks();
    tapOutlet(*view, "tBtn_A");
    EXPECT_EQ(player().getGolds(), gems);
    // A claim closes the screen, so one still standing is a second sign that the tap claimed
    // nothing.
    EXPECT_TRUE(stands(*view));
    EXPECT_EQ(tasks().getTaskWeekNum().curNum, 0);
}

TEST_F(TaskScreens, ADailyClaimAskedTwicePaysAndCountsOnce) {
    picks = {kWeekDaily, 0, 0, 0};
    startOn(2026, 30);
    collectForA(100);
    const long long gems = player().getGolds();
    // Both views are drawn before any claim, so the first still offers the reward once the second
    // has paid it. Three calls follow, and the gems must rise by 2, not 6. The shared pointers
    // keep the views valid after they close.
    auto first = openTasks();
    auto second = openTasks();
    second->onGetTaskARewardClick();
    second->onGetTaskARewardClick();  // a double tap reaches the handler again
    first->onGetTaskARewardClick();   // a second screen opened before the claim
    EXPECT_EQ(player().getGolds(), gems + 2);
    EXPECT_TRUE(visible(*first, "sp_okA"));
    EXPECT_EQ(tasks().getTaskWeekNum().curNum, 1);
    EXPECT_EQ(ShareKitManger::getInstance().recordedCalls("AnalysisUMData").size(), 1u);
}

TEST_F(TaskScreens, WeeklyProgressMayPassItsTargetAndItsClaimPaysOnce) {
    picks = {kWeekCollect, 1, 1, 0};
    startOn(2026, 30);
    // 1200 of kind 1 go past the weekly target of 1000. Unlike a daily row, the weekly label shows
    // the full count.
    tasks().addFruitNum({{1, 1200}});
    const long long gems = player().getGolds();
    auto view = openTasks();
    EXPECT_EQ(textOf(*view, "lb_weekCurNum"), "1200 /");
    EXPECT_EQ(textOf(*view, "lb_weekNum"), "1000");
    EXPECT_EQ(textOf(*view, "lb_weekValue"), "5");
    EXPECT_EQ(textOf(*view, "lb_weektask"), text("LabelWeekTask"));
    ASSERT_TRUE(enabled(*view, "tBtn_4"));
    // A second view above the first takes the tap, while the one beneath keeps the state from
    // before the claim.
    auto top = openTasks();
    tapOutlet(*top, "tBtn_4");
    EXPECT_FALSE(stands(*top));
    view->onWeekTaskClick();  // the screen beneath asks again
    EXPECT_EQ(player().getGolds(), gems + 5);
    EXPECT_FALSE(enabled(*view, "tBtn_4")) << "the stale screen now shows the claim";
    auto again = openTasks();
    EXPECT_FALSE(enabled(*again, "tBtn_4"));
    EXPECT_TRUE(visible(*again, "sp_ok4"));
}

TEST_F(TaskScreens, DailyClaimsLeaveAnotherKindOfWeekAlone) {
    picks = {kWeekStage, 0, 0, 0};
    startOn(2026, 30);
    collectForA(100);
    // The temporary pointer lasts until the end of this statement, so the view stays alive
    // throughout the handler.
    openTasks()->onGetTaskARewardClick();
    EXPECT_EQ(tasks().getTaskWeekNum().curNum, 0);
}

// Login slots on day d of a streak, today unclaimed.
class LoginDay : public TaskScreens, public ::testing::WithParamInterface<int> {};

TEST_P(LoginDay, SlotsBeforeTodayAreReceivedTodayIsOpenLaterShowAmounts) {
    const int d = GetParam();
    // Claims the d - 1 days before today. For d = 3 these are days 41 and 42, and day 43 is then
    // opened unclaimed; for d = 1 the loop does not run.
    for (int i = 1; i < d; ++i) {
        startOn(2026, 40 + i);
        tasks().getLoginReward();
    }
    startOn(2026, 40 + d);
    // Slot checks mean nothing on a wrong streak, so this precondition is fatal.
    ASSERT_EQ(tasks().getLoginDays(), d);
    const int amounts[] = {250, 3, 800, 7, 10, 15, 20, 25};
    auto view = openLogin();
    EXPECT_EQ(textOf(*view, "lb_loginreward"), text("LabelReward"));
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        SCOPED_TRACE("slot " + n);
        EXPECT_EQ(textOf(*view, "lb_day" + n), text("LoginTask" + n));
        EXPECT_EQ(textOf(*view, "lb_value" + n), std::to_string(amounts[i - 1]));
        // With d = 3, slots 1 and 2 show the tick and hide their amount, slot 3 alone can be
        // tapped, and slots 4 to 8 show their amounts but stay disabled.
        EXPECT_EQ(enabled(*view, "tBtn_" + n), i == d);
        EXPECT_EQ(visible(*view, "sp_ok" + n), i < d);
        EXPECT_EQ(visible(*view, "lb_value" + n), i >= d);
        EXPECT_EQ(textOf(*view, "lb_receive_" + n), text(i < d ? "LabelReceived" : "LabelReceive"));
    }

    const long long gems = player().getGolds(), coins = player().getBeans();
    ShareKitManger::getInstance().clearRecordedCalls();
    const auto gone = tapLetGo(view, "tBtn_" + std::to_string(d));
    EXPECT_TRUE(gone.expired());
    // Slots 1 and 3 pay coins, 250 and 800, and the others gems. Both balances are compared, so a
    // reward paid in the wrong currency fails twice.
    const bool paysCoins = d == 1 || d == 3;
    EXPECT_EQ(player().getBeans(), coins + (paysCoins ? amounts[d - 1] : 0));
    EXPECT_EQ(player().getGolds(), gems + (paysCoins ? 0 : amounts[d - 1]));
    EXPECT_EQ(ShareKitManger::getInstance().recordedCalls("AnalysisUMData"),
              (std::vector<BridgeCall>{{"AnalysisUMData", {"get_login_reward"}}}));

    // Reopened the same day: every slot up to today received, nothing to claim.
    auto again = openLogin();
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_FALSE(enabled(*again, "tBtn_" + n)) << i;
        EXPECT_EQ(visible(*again, "sp_ok" + n), i <= d) << i;
    }
}

// Range leaves out its end, so this runs days 1 to 8.
INSTANTIATE_TEST_SUITE_P(Days, LoginDay, ::testing::Range(1, 9));

TEST_F(TaskScreens, PastTheEighthDayTheMoreSlotOffersItsGemsOnceADay) {
    // Ten days in a row with the first nine claimed leave the tenth open, two days past the last
    // numbered slot.
    for (int i = 1; i <= 10; ++i) {
        startOn(2026, 60 + i);
        if (i < 10) tasks().getLoginReward();
    }
    auto view = openLogin();
    EXPECT_TRUE(enabled(*view, "tBtn_8"));
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(visible(*view, "sp_ok" + std::to_string(i))) << i;
    // Taken after the nine earlier claims, so only today's reward counts. The tap pays the 25 gems
    // of slot 8, and the repeated request must not make it 50.
    const long long gems = player().getGolds();
    auto second = openLogin();
    tapOutlet(*second, "tBtn_8");
    view->onGetClick();  // the screen beneath asks again
    EXPECT_EQ(player().getGolds(), gems + 25);
}

}  // namespace
