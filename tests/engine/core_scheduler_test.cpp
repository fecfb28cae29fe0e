// Scheduler: firing order, 0-delay, self-removal, time scale, owners, pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/headless_app.h"

using namespace engine;

namespace {

// Each test runs on its own fixture object, so entries and fired names start afresh. Tests add
// entries through s, move time on through app, and then read what the call-backs left in fired or
// in local counters.
struct SchedulerTest : ::testing::Test {
    HeadlessApp app;
    // Has to stay below app: members are initialised in declaration order, and this reference is
    // taken from app's director.
    Scheduler& s = app.director().getScheduler();
    std::vector<std::string> fired;
};

TEST_F(SchedulerTest, DueEntriesFireInDueOrderThenCreationOrder) {
    s.scheduleOnce([&] { fired.push_back("c 0.3"); }, 0.3f);
    s.scheduleOnce([&] { fired.push_back("a 0.1"); }, 0.1f);
    s.scheduleOnce([&] { fired.push_back("b1 0.2"); }, 0.2f);
    s.scheduleOnce([&] { fired.push_back("b2 0.2"); }, 0.2f);
    s.scheduleOnce([&] { fired.push_back("late"); }, 0.5f);
    // One step covers four due times at once. The entries were made out of due order, so creation
    // order alone would put c first; it only settles the tie at 0.2. The entry at 0.5 lies past
    // 0.4 and stays out.
    app.step(0.4f);
    EXPECT_EQ(fired, (std::vector<std::string>{"a 0.1", "b1 0.2", "b2 0.2", "c 0.3"}));
}

TEST_F(SchedulerTest, ZeroDelayFiresOnTheNextUpdateOnce) {
    int count = 0;
    s.scheduleOnce([&] {
        ++count;
        // Made inside an update: waits for the next one.
        s.scheduleOnce([&] { count += 10; }, 0);
    }, 0);
    EXPECT_EQ(count, 0);
    app.step();
    EXPECT_EQ(count, 1);
    app.step();
    // 1 from the outer call plus 10 from the inner one, which had to wait for this second update.
    EXPECT_EQ(count, 11);
    app.stepFrames(3);
    EXPECT_EQ(count, 11);
}

TEST_F(SchedulerTest, CancelledBeforeFiringNeverRuns) {
    int count = 0;
    int h = s.scheduleOnce([&] { ++count; }, 0);
    s.unschedule(h);
    s.unschedule(h);  // twice is harmless
    s.unschedule(12345);
    app.stepFrames(2);
    EXPECT_EQ(count, 0);
}

TEST_F(SchedulerTest, RepeatingEntryKeepsItsPhaseAndFiresOncePerUpdate) {
    std::vector<float> dts;
    s.schedule([&](float dt) { dts.push_back(dt); }, 0.38f);
    // Frames of 0.02 reach 0.38 after 19 of them; a third firing would be due at 1.14, past the
    // end. The tolerance of 0.021 below is one frame plus rounding.
    app.advance(1.0f, 0.02f);  // due at 0.38 and 0.76
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.38f, 0.021f);
    EXPECT_NEAR(dts[1], 0.38f, 0.021f);
    dts.clear();
    app.step(5.0f);  // a long frame: one call, not thirteen
    EXPECT_EQ(dts.size(), 1u);
}

TEST_F(SchedulerTest, EveryFrameEntryAndSelfRemoval) {
    int frames = 0;
    int handle = 0;
    // The call-back captures handle by reference because its value is known only once schedule()
    // has returned.
    handle = s.schedule([&](float) {
        if (++frames == 3) s.unschedule(handle);
    }, 0);
    int other = 0;
    s.schedule([&](float) { ++other; }, 0);
    app.stepFrames(6);
    EXPECT_EQ(frames, 3);
    // Six of six frames: the removal of the entry made before it costs this one no turn.
    EXPECT_EQ(other, 6);
    EXPECT_FALSE(s.isScheduled(handle));
}

// A repeating call-back that schedules many more entries, removes itself and
// clears the rest while it runs still reads what it holds afterwards: the
// sanitizer build sees a read of room the list let go as it grew.
TEST_F(SchedulerTest, ACallbackMayGrowAndClearTheListWhileItRuns) {
    int handle = 0;
    // Small enough to be held inside the function object, not beside it.
    handle = s.schedule([this, &handle](float) {
        for (int i = 0; i < 200; ++i) s.scheduleOnce([this] { fired.push_back("once"); }, 0);
        s.unschedule(handle);
        s.unscheduleAll();
        fired.push_back("first");
    }, 0);
    // Due in the same update as the first entry, but cleared before its turn, so "second" must not
    // appear.
    s.schedule([this](float) { fired.push_back("second"); }, 0);
    app.stepFrames(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
    EXPECT_EQ(s.getEntryCount(), 0u);
}

TEST_F(SchedulerTest, RemovingAnotherDueEntryInsideACallbackStopsIt) {
    int second = 0;
    int h2 = 0;
    // Made first, so it goes first in the tie at 0.1. It reads h2 when it fires, by which time the
    // next line has set it.
    s.scheduleOnce([&] { s.unschedule(h2); }, 0.1f);
    h2 = s.scheduleOnce([&] { ++second; }, 0.1f);
    app.step(0.2f);
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerTest, TimeScaleAppliesToTimers) {
    int count = 0;
    s.scheduleOnce([&] { ++count; }, 1.0f);
    s.setTimeScale(4);
    // 0.2 * 4 = 0.8 falls short of the delay of 1; the next 0.06 adds 0.24 and makes 1.04.
    app.step(0.2f);
    EXPECT_EQ(count, 0);
    app.step(0.06f);
    EXPECT_EQ(count, 1);
}

TEST_F(SchedulerTest, OwnerCancelsAllItsEntriesTogether) {
    int stage = 0, other = 0;
    // Only the address serves as the key for the owner; the value plays no part.
    const int owner = 0;
    s.schedule([&](float) { ++stage; }, 0.1f, false, &owner);
    s.scheduleOnce([&] { ++stage; }, 0.3f, &owner);
    s.schedule([&](float) { ++other; }, 0.1f);
    app.step(0.1f);
    s.unscheduleAllForOwner(&owner);
    app.advance(1.0f, 0.1f);
    EXPECT_EQ(stage, 1);
    // One firing in the first step and ten in the second that follows. The entry without an owner
    // is untouched by the cancelling.
    EXPECT_EQ(other, 11);
}

TEST_F(SchedulerTest, NodeTimersStopWithCleanup) {
    auto node = Node::create();
    app.scene()->addChild(node);
    int count = 0;
    node->schedule([&](float) { ++count; }, 0.1f);
    // Adds 100 so that the final count tells which timer outlived the clean-up.
    node->scheduleOnce([&] { count += 100; }, 0.5f);
    app.step(0.1f);
    node->removeFromParent(true);
    app.advance(1.0f, 0.1f);
    EXPECT_EQ(count, 1);
}

TEST_F(SchedulerTest, PausedEntryWaitsAndCountsItsIntervalFromResume) {
    int count = 0;
    int h = s.schedule([&](float) { ++count; }, 0.5f, true);
    app.advance(1.0f, 0.1f);
    EXPECT_EQ(count, 0);
    s.resume(h);
    // The paused second was twice the interval. Had it counted, the entry would fire here, only
    // 0.4 after the resume.
    app.advance(0.4f, 0.1f);
    EXPECT_EQ(count, 0);
    app.advance(0.1f, 0.1f);
    EXPECT_EQ(count, 1);
}

TEST_F(SchedulerTest, ThrowingTimerIsReportedAndOthersStillFire) {
    std::vector<std::string> errors;
    setErrorHandler([&](const std::string& m, const std::string& where) { errors.push_back(where + ": " + m); });
    int after = 0;
    s.scheduleOnce([] { throw std::runtime_error("bad timer"); }, 0);
    // Made after the throwing entry with the same delay, so its turn comes after the throw.
    s.scheduleOnce([&] { ++after; }, 0);
    app.stepFrames(2);
    // The handler refers to the local errors, so it must be taken out before that vector ends.
    setErrorHandler({});
    EXPECT_EQ(errors, (std::vector<std::string>{"timer: bad timer"}));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(s.getEntryCount(), 0u);  // the one-shot left nothing behind
}

}  // namespace
