#include "board/BoardTimerGroup.h"

#include <algorithm>

BoardTimerGroup::Handle BoardTimerGroup::start(double seconds, std::function<void()> fn, bool repeat) {
    if (!clock_) return 0;
    auto handleBox = std::make_shared<Handle>(0);
    auto call = [this, life = life_.token(), handleBox, repeat, fn = std::move(fn)]() {
        if (life.expired()) return;
        if (!repeat) std::erase(handles_, *handleBox);
        fn();  // may destroy the group: nothing of `this` is touched after it
    };
    Handle h = repeat ? clock_->schedule(seconds, std::move(call)) : clock_->performWithDelay(seconds, std::move(call));
    *handleBox = h;
    handles_.push_back(h);
    return h;
}

BoardTimerGroup::Handle BoardTimerGroup::performWithDelay(double seconds, std::function<void()> fn) {
    return start(seconds, std::move(fn), false);
}

BoardTimerGroup::Handle BoardTimerGroup::schedule(double seconds, std::function<void()> fn) {
    return start(seconds, std::move(fn), true);
}

void BoardTimerGroup::unschedule(Handle h) {
    auto it = std::find(handles_.begin(), handles_.end(), h);
    if (it == handles_.end()) return;
    handles_.erase(it);
    if (clock_) clock_->unschedule(h);
}

void BoardTimerGroup::cancelAll() {
    life_.renew();
    auto pending = std::move(handles_);
    handles_.clear();
    if (clock_)
        for (Handle h : pending) clock_->unschedule(h);
}
