#pragma once
// Every timer and delayed call the board starts goes through this group, so
// that the exit step and the board's destruction cancel them all: nothing
// fires into a board that is gone, even on a clock that ignores unschedule.

#include <cstdint>
#include <functional>
#include <vector>

#include "board/FlowClock.h"
#include "frame/OwnerLife.h"

class BoardTimerGroup {
public:
    using Handle = FlowClock::Handle;

    explicit BoardTimerGroup(FlowClock* clock = nullptr) : clock_(clock) {}
    ~BoardTimerGroup() { cancelAll(); }
    BoardTimerGroup(const BoardTimerGroup&) = delete;
    BoardTimerGroup& operator=(const BoardTimerGroup&) = delete;

    void setClock(FlowClock* clock) { cancelAll(); clock_ = clock; }
    FlowClock* clock() const { return clock_; }

    // 0 when no clock is set (the call is dropped).
    Handle performWithDelay(double seconds, std::function<void()> fn);
    Handle schedule(double seconds, std::function<void()> fn);
    void unschedule(Handle h);
    // Cancels everything started so far; safe to call many times.
    void cancelAll();
    std::size_t pendingCount() const { return pending_.size(); }

private:
    Handle start(double seconds, std::function<void()> fn, bool repeat);

    FlowClock* clock_;
    OwnerLife life_;
    // A call knows itself by its serial: the clock's handle only exists once
    // the call has been handed over.
    struct Pending {
        Handle handle;
        std::uint64_t serial;
    };
    std::vector<Pending> pending_;
    std::uint64_t nextSerial_ = 0;
};
