/*
 * Wraps the clock's timers so that each call carries a serial and a life token. One-shot and
 * repeating starts share one path, which records the clock's handle beside the serial. Cancelling
 * renews the token, so a call started earlier returns before running its function.
 */
#include "board/BoardTimerGroup.h"

#include <algorithm>

BoardTimerGroup::Handle BoardTimerGroup::start(double seconds, std::function<void()> fn, bool repeat) {
    if (!clock_) return 0;
    const std::uint64_t serial = nextSerial_++;
    auto call = [this, life = life_.token(), serial, repeat, fn = std::move(fn)]() {
        if (life.expired()) return;
        // A one-shot drops its own entry before running, so a later unschedule with its handle
        // finds nothing and leaves the clock alone.
        if (!repeat) std::erase_if(pending_, [serial](const Pending& p) { return p.serial == serial; });
        fn();  // may destroy the group: nothing of `this` is touched after it
    };
    Handle h = repeat ? clock_->schedule(seconds, std::move(call)) : clock_->performWithDelay(seconds, std::move(call));
    pending_.push_back({h, serial});
    return h;
}

BoardTimerGroup::Handle BoardTimerGroup::performWithDelay(double seconds, std::function<void()> fn) {
    return start(seconds, std::move(fn), false);
}

BoardTimerGroup::Handle BoardTimerGroup::schedule(double seconds, std::function<void()> fn) {
    return start(seconds, std::move(fn), true);
}

void BoardTimerGroup::unschedule(Handle h) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [h](const Pending& p) { return p.handle == h; });
    if (it == pending_.end()) return;
    pending_.erase(it);
    if (clock_) clock_->unschedule(h);
}

void BoardTimerGroup::cancelAll() {
    life_.renew();
    auto pending = std::move(pending_);
    pending_.clear();
    if (clock_)
        for (const Pending& p : pending) clock_->unschedule(p.handle);
}
