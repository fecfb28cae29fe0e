// schedulers, the error handler and the log helpers, over a headless engine.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/errors.h"
#include "engine/headless_app.h"
#include "frame/Common.h"
#include "frame/Console.h"
#include "frame/ErrorHandler.h"
#include "frame/SaveStore.h"
#include "frame/schedulers.h"

namespace {

// Runs a test over a headless engine and collects console output in console_, one entry per
// printed line, so that a test can count what was said.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<engine::HeadlessApp>();
        // The sink captures this fixture, so the previous one is kept for TearDown to put back
        // before the fixture is gone.
        previousSink_ = GF_setConsoleSink([this](std::string_view line) { console_.emplace_back(line); });
    }
    void TearDown() override {
        // A test may have installed the game's error handler, which is global state and would
        // otherwise reach into later tests.
        engine::setErrorHandler({});
        GF_setConsoleSink(previousSink_);
        app_.reset();
    }
    // Counts lines that contain the text, not occurrences: a line holding it twice adds one.
    int countLines(const std::string& part) const {
        int n = 0;
        for (const auto& l : console_) n += l.find(part) != std::string::npos;
        return n;
    }

    std::unique_ptr<engine::HeadlessApp> app_;
    ConsoleSink previousSink_;
    std::vector<std::string> console_;
};

TEST_F(ServicesTest, DelayedCallRunsOnceAfterItsTimeAndCanBeCancelled) {
    int zero = 0, later = 0, cancelled = 0;
    schedulers::performWithDelay(0, [&] { ++zero; });
    schedulers::performWithDelay(0.5, [&] { ++later; });
    schedulers::Handle h = schedulers::performWithDelay(0.2, [&] { ++cancelled; });
    // Read while all three calls are pending, so the smaller count at the end shows that entries
    // were dropped.
    std::size_t entries = schedulers::scheduler().getEntryCount();
    EXPECT_EQ(zero, 0) << "nothing runs before the next frame";

    app_->step();
    EXPECT_EQ(zero, 1);
    schedulers::unschedule(h);
    // The step plus 0.45 s passes the cancelled call's 0.2 s but stays short of 0.5 s; the next
    // 0.1 s takes the later call over its time.
    app_->advance(0.45f);
    EXPECT_EQ(later, 0);
    app_->advance(0.1f);
    // Two idle seconds more would expose a call that fires again.
    app_->advance(2);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_LT(schedulers::scheduler().getEntryCount(), entries) << "spent entries are gone";
}

struct Target {
    std::vector<std::string> got;
};

TEST_F(ServicesTest, DelayedCallPassesTheOwnerFirstWhenThereIsOne) {
    Target t;
    auto withOwner = [](Target* owner, std::string arg) { owner->got.push_back("owner " + arg); };
    std::vector<std::string> plain;
    auto argsOnly = [&](std::string arg) { plain.push_back(arg); };
    schedulers::performWithDelay(0, withOwner, &t, std::string("a"));
    // The null is typed, so whether there is an owner is decided by its value: here the callable
    // gets the string alone.
    schedulers::performWithDelay(0, argsOnly, static_cast<Target*>(nullptr), std::string("b"));
    app_->step();
    EXPECT_EQ(t.got, std::vector<std::string>{"owner a"});
    EXPECT_EQ(plain, std::vector<std::string>{"b"});
}

TEST_F(ServicesTest, RaisingCallBackIsPrintedEndsAloneAndLeavesNoEntry) {
    GF_setDocPath("/tmp/docs");
    GF_installErrorHandler();
    int after = 0;
    // Taken before either call is queued, so equality afterwards means the throwing call left no
    // entry either.
    std::size_t before = schedulers::scheduler().getEntryCount();
    schedulers::performWithDelay(0, [] { throw std::runtime_error("boom in a timer"); });
    schedulers::performWithDelay(0, [&] { ++after; });
    app_->step();
    EXPECT_EQ(after, 1) << "the game goes on";
    EXPECT_EQ(schedulers::scheduler().getEntryCount(), before);
    EXPECT_EQ(countLines(std::string(40, '-')), 2);
    EXPECT_EQ(countLines("GAME ERROR: boom in a timer"), 1);
    EXPECT_EQ(countLines("stack traceback:"), 1);
    EXPECT_EQ(countLines("MEADRUN /tmp/docs/"), 1);

    console_.clear();
    EXPECT_FALSE(GF_runProtected([] { throw std::logic_error("boom in main"); }));
    EXPECT_EQ(countLines("GAME ERROR: boom in main"), 1);
    EXPECT_TRUE(GF_runProtected([] {}));
}

TEST_F(ServicesTest, UnusableDelayIsTracedAndRunsOnTheNextFrame) {
    int ran = 0;
    // Not a number cannot be compared with a time, so the call is traced at once and then treated
    // like a zero delay.
    schedulers::performWithDelay(std::numeric_limits<double>::quiet_NaN(), [&] { ++ran; });
    EXPECT_EQ(countLines("traceback for msg : time need be number"), 1);
    app_->step();
    EXPECT_EQ(ran, 1);
}

TEST_F(ServicesTest, RepeatingTimersFireByIntervalAndStopOnUnschedule) {
    int ticks = 0, paused = 0, frames = 0;
    schedulers::Handle h = schedulers::schedule([&](float) { ++ticks; }, 0.5);
    schedulers::schedule([&](float) { ++paused; }, 0.1, true);
    schedulers::Handle f = schedulers::enterFrame([&](float) { ++frames; });
    // At 0.5 s intervals, 1.6 s holds ticks at 0.5, 1.0 and 1.5; the spare 0.1 s keeps float
    // rounding from costing the third.
    app_->advance(1.6f, 0.1f);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(paused, 0);
    EXPECT_GE(frames, 15);
    schedulers::remove(h);
    schedulers::unschedule(f);
    app_->advance(1, 0.1f);
    EXPECT_EQ(ticks, 3);
}

TEST(NetLogFormat, FillsPlaceholdersInOrderAndNeverReadsPastTheValues) {
    // Values are put in as they stand: "%.2f" with "0.5" gives "0.5", not "0.50". A doubled
    // percent sign becomes one, and a placeholder without a value or of an unknown kind stays in
    // the text.
    const struct {
        const char* format;
        std::vector<std::string> values;
        const char* text;
    } cases[] = {
        {"stage %d of %s", {"3", "farm"}, "stage 3 of farm"},
        {"%.2f%%", {"0.5"}, "0.5%"},
        {"%d and %d", {"1"}, "1 and %d"},
        {"100%", {}, "100%"},
        {"%s%z%", {"x"}, "x%z%"},
    };
    for (const auto& c : cases) EXPECT_EQ(GF_formatPlaceholders(c.format, c.values), c.text) << c.format;

    std::vector<std::string> lines;
    ConsoleSink previous = GF_setConsoleSink([&](std::string_view l) { lines.emplace_back(l); });
    NetLog("pay %s for %d", "money25000", 10);
    GameLog("never printed", 1);
    GF_dump(Value::table(), "label", 3);
    // The sink writes to the local lines, so it is taken out before they go.
    GF_setConsoleSink(previous);
    EXPECT_EQ(lines, std::vector<std::string>{"[NetLog] pay money25000 for 10"});
}

TEST(AssertAndClock, AssertRaisesOnlyOnFalseAndClockMeasuresProcessorTime) {
    EXPECT_NO_THROW(Assert(true, "fine"));
    EXPECT_THROW(Assert(false, "no such stage"), AssertionError);
    auto platform = std::make_shared<engine::FakePlatform>();
    engine::setPlatform(platform);
    platform->processor = 10;
    EXPECT_EQ(osClock(), 10);
    platform->processor = 12.5;
    // The difference runs from the earlier reading: 12.5 - 10 = 2.5.
    EXPECT_EQ(getDiffTime(), 2.5);
    engine::setPlatform(nullptr);
}

}  // namespace
