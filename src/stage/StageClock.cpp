/*
 * Passes delayed and repeated calls to the engine's scheduler under this clock as owner, so that
 * cancelAll, and with it the destructor, can drop them together.
 */
#include "stage/StageClock.h"

#include "engine/director.h"
#include "engine/random.h"
#include "engine/scheduler.h"

namespace {
engine::Scheduler& sched() { return engine::Director::getInstance().getScheduler(); }
}  // namespace

EngineFlowClock::~EngineFlowClock() { cancelAll(); }

FlowClock::Handle EngineFlowClock::performWithDelay(double seconds, std::function<void()> fn) {
    // A negative delay counts as zero.
    return sched().scheduleOnce(std::move(fn), static_cast<float>(seconds < 0 ? 0 : seconds), this);
}

FlowClock::Handle EngineFlowClock::schedule(double seconds, std::function<void()> fn) {
    // The scheduler passes the elapsed time, which fn doesn't take, hence the wrapper.
    return sched().schedule([fn = std::move(fn)](float) { fn(); }, static_cast<float>(seconds), false, this);
}

void EngineFlowClock::unschedule(Handle h) {
    if (h) sched().unschedule(h);
}

void EngineFlowClock::cancelAll() { sched().unscheduleAllForOwner(this); }

int EngineFlowRandom::uniform(int lo, int hi) { return engine::random().nextInt(lo, hi); }
