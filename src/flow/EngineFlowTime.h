#pragma once
// The flow's clock and draws over the engine: one-shot and repeating calls
// on an engine scheduler (the running director's, or a test's own), draws
// from an engine random source.

#include <set>

#include "board/FlowClock.h"
#include "engine/random.h"
#include "engine/scheduler.h"

class EngineFlowClock : public FlowClock {
public:
    explicit EngineFlowClock(engine::Scheduler& scheduler) : scheduler_(scheduler) {}
    ~EngineFlowClock() override;
    EngineFlowClock(const EngineFlowClock&) = delete;
    EngineFlowClock& operator=(const EngineFlowClock&) = delete;

    Handle performWithDelay(double seconds, std::function<void()> fn) override;
    Handle schedule(double seconds, std::function<void()> fn) override;
    void unschedule(Handle h) override;

private:
    engine::Scheduler& scheduler_;
};

class EngineFlowRandom : public FlowRandom {
public:
    explicit EngineFlowRandom(engine::Random& random) : random_(random) {}
    int uniform(int lo, int hi) override { return static_cast<int>(random_.nextInt(lo, hi)); }

private:
    engine::Random& random_;
};
