/*
 * Registers every timer on the engine scheduler with this clock as owner, so destroying the clock
 * cancels whatever is still pending; the scheduler is held by reference and must outlive it.
 */
#include "flow/EngineFlowTime.h"

EngineFlowClock::~EngineFlowClock() { scheduler_.unscheduleAllForOwner(this); }

FlowClock::Handle EngineFlowClock::performWithDelay(double seconds, std::function<void()> fn) {
    return scheduler_.scheduleOnce(std::move(fn), static_cast<float>(seconds), this);
}

FlowClock::Handle EngineFlowClock::schedule(double seconds, std::function<void()> fn) {
    return scheduler_.schedule([fn = std::move(fn)](float) { fn(); }, static_cast<float>(seconds), false, this);
}

void EngineFlowClock::unschedule(Handle h) { scheduler_.unschedule(h); }
