#pragma once
// The board's clock and dice on the running engine: delayed calls and
// ticks on the engine scheduler (so they follow the virtual clock of a
// headless run), draws from the engine's shared generator.

#include "flow/FlowClock.h"

class EngineFlowClock : public FlowClock {
public:
    EngineFlowClock() = default;
    EngineFlowClock(const EngineFlowClock&) = delete;
    EngineFlowClock& operator=(const EngineFlowClock&) = delete;
    // Every call still pending is cancelled.
    ~EngineFlowClock() override;
    Handle performWithDelay(double seconds, std::function<void()> fn) override;
    Handle schedule(double seconds, std::function<void()> fn) override;
    void unschedule(Handle h) override;
    void cancelAll();
};

class EngineFlowRandom : public FlowRandom {
public:
    int uniform(int lo, int hi) override;
};
