// The flow's clock over an engine scheduler.

#include <gtest/gtest.h>

#include "engine/scheduler.h"
#include "flow/EngineFlowTime.h"

namespace {

TEST(EngineFlowClock, OneShotsRepeatsAndCancelling) {
    engine::Scheduler scheduler;
    // Declared outside the clock's block because the callbacks hold it by reference and it is read
    // after the clock is gone.
    std::vector<std::string> log;
    {
        EngineFlowClock clock(scheduler);
        clock.performWithDelay(0.5, [&] { log.push_back("once"); });
        const auto tick = clock.schedule(0.38, [&] { log.push_back("tick"); });
        const auto dropped = clock.performWithDelay(0.2, [&] { log.push_back("dropped"); });
        // Cancelled before the scheduler's first update, so its delay never starts to run out.
        clock.unschedule(dropped);
        for (int i = 0; i < 60; ++i) scheduler.update(1.0f / 60);  // 1 s
        EXPECT_EQ(std::count(log.begin(), log.end(), "once"), 1);
        // Due at 0.38 and 0.76; the third would come at 1.14, past the simulated second.
        EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 2);
        EXPECT_EQ(std::count(log.begin(), log.end(), "dropped"), 0);
        clock.unschedule(tick);
        // Still pending when the block ends, as no update runs in between.
        clock.performWithDelay(0.1, [&] { log.push_back("after"); });
    }
    // A clock that is gone leaves nothing behind on the scheduler.
    for (int i = 0; i < 60; ++i) scheduler.update(1.0f / 60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 2);
}

}  // namespace
