#pragma once
// Time and chance as the turn flow sees them: one-shot delayed calls, a
// repeating tick, and whole numbers drawn uniformly. Injected, so that tests
// run on a virtual clock with scripted draws.

#include <functional>

class FlowClock {
public:
    using Handle = int;
    virtual ~FlowClock() = default;
    // Runs fn after `seconds` (0: at the next tick).
    virtual Handle performWithDelay(double seconds, std::function<void()> fn) = 0;
    // Runs fn every `seconds` until unscheduled.
    virtual Handle schedule(double seconds, std::function<void()> fn) = 0;
    virtual void unschedule(Handle h) = 0;
};

class FlowRandom {
public:
    virtual ~FlowRandom() = default;
    // A whole number drawn uniformly from lo to hi, both included.
    virtual int uniform(int lo, int hi) = 0;
};
