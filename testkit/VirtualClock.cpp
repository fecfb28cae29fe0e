/*
 * Keeps pending calls in a map by handle and runs them as time is moved on. Both ways of adding a
 * call give it a due time and a sequence number; advance then picks the earliest due entry again
 * and again, and settle and tick are built on advance.
 */
#include "testkit/VirtualClock.h"

#include <algorithm>

namespace {
constexpr double kFrame = 1.0 / 60;
}

FlowClock::Handle VirtualFlowClock::performWithDelay(double seconds, std::function<void()> fn) {
    const Handle h = next_++;
    // The small extra keeps a 0-second call made by a running call from being due at that same
    // instant; with Frames timing it waits for the next step.
    const double due = timing_ == Timing::Exact ? now_ + std::max(seconds, 1e-7) : now_ + std::max(0.0, seconds) + 1e-9;
    entries_[h] = {due, 0, false, std::move(fn), seq_++};
    return h;
}

FlowClock::Handle VirtualFlowClock::schedule(double seconds, std::function<void()> fn) {
    const Handle h = next_++;
    // With Exact timing an interval of 0 or less runs once; with Frames timing it repeats, at
    // least a frame apart.
    if (timing_ == Timing::Exact)
        entries_[h] = {now_ + std::max(seconds, 1e-7), seconds, seconds > 0, std::move(fn), seq_++};
    else
        entries_[h] = {now_ + seconds, std::max(seconds, kFrame), true, std::move(fn), seq_++};
    return h;
}

std::map<FlowClock::Handle, VirtualFlowClock::Entry>::iterator VirtualFlowClock::nextDue(double limit) {
    auto best = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->second.due > limit) continue;
        if (best == entries_.end() || it->second.due < best->second.due ||
            (it->second.due == best->second.due && it->second.seq < best->second.seq))
            best = it;
    }
    return best;
}

void VirtualFlowClock::run(std::map<Handle, Entry>::iterator it) {
    // The function is copied out and the entry moved on or erased before the call, so a call that
    // unschedules itself does not destroy the function being run.
    auto fn = it->second.fn;
    if (it->second.repeat)
        it->second.due += it->second.interval;
    else
        entries_.erase(it);
    fn();  // may add or remove entries
}

void VirtualFlowClock::advance(double seconds, double step) {
    const double end = now_ + seconds;
    if (timing_ == Timing::Exact) {
        for (auto it = nextDue(end + 1e-9); it != entries_.end(); it = nextDue(end + 1e-9)) {
            now_ = std::max(now_, it->second.due);
            run(it);
        }
        now_ = end;
        return;
    }
    while (now_ < end - 1e-12) {
        now_ = std::min(end, now_ + step);
        // Searches afresh after each call, since it may have changed the entries. A repeating call
        // shorter than the step runs several times in it to catch up.
        for (auto it = nextDue(now_ + 1e-12); it != entries_.end(); it = nextDue(now_ + 1e-12)) run(it);
    }
}

void VirtualFlowClock::settle(double limit, double step) {
    const double end = now_ + limit;
    while (now_ < end && pendingOneShots() > 0) advance(step, step);
}

// Repeating entries are left out, or settle would run to its limit whenever one is scheduled.
std::size_t VirtualFlowClock::pendingOneShots() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& kv) { return !kv.second.repeat; }));
}
