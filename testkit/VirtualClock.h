#pragma once
// The one virtual clock of tests, benchmarks and tools: calls run when the
// clock passes their time, earliest first, ties in the order they were made.
//
// Frames timing (the default) moves like the engine: the clock steps, and a
// call runs at the end of the first step that reaches its time. Exact timing
// runs each call at its own time and reads that time while it runs, so a call
// started from another is timed from that moment (the board's timer tests).

#include <cstddef>
#include <functional>
#include <map>

#include "board/FlowClock.h"

class VirtualFlowClock : public FlowClock {
public:
    enum class Timing { Frames, Exact };
    explicit VirtualFlowClock(Timing timing = Timing::Frames) : timing_(timing) {}

    Handle performWithDelay(double seconds, std::function<void()> fn) override;
    Handle schedule(double seconds, std::function<void()> fn) override;
    void unschedule(Handle h) override { entries_.erase(h); }

    // Moves the clock `seconds` on, by steps of `step` (Frames timing only).
    void advance(double seconds, double step = 1.0 / 60);
    // Steps until no one-shot call is pending, or the limit.
    void settle(double limit = 120, double step = 1.0 / 60);
    // Runs what is due at the next instant (0-second delays).
    void tick() { advance(1e-6, 1e-6); }

    std::size_t pendingOneShots() const;
    std::size_t pending() const { return entries_.size(); }
    double now() const { return now_; }

private:
    struct Entry {
        double due;
        double interval;
        bool repeat;
        std::function<void()> fn;
        long seq;
    };
    // The earliest entry due by `limit`, or end().
    std::map<Handle, Entry>::iterator nextDue(double limit);
    void run(std::map<Handle, Entry>::iterator it);

    Timing timing_;
    std::map<Handle, Entry> entries_;
    double now_ = 0;
    Handle next_ = 1;
    long seq_ = 0;
};
