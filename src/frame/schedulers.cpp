/*
 * Forwards timer requests to the running director's scheduler, which is looked up on each call
 * rather than cached; delays and intervals given as double are narrowed to float on the way.
 */
#include "frame/schedulers.h"

#include <cmath>

#include "engine/director.h"
#include "frame/Common.h"

namespace schedulers {

engine::Scheduler& scheduler() { return engine::Director::getInstance().getScheduler(); }

Handle enterFrame(Listener listener, bool isPaused) { return scheduler().schedule(std::move(listener), 0, isPaused); }

Handle schedule(Listener listener, double interval, bool isPaused) {
    return scheduler().schedule(std::move(listener), static_cast<float>(interval), isPaused);
}

void unschedule(Handle handle) { scheduler().unschedule(handle); }

Handle performWithDelay(double time, std::function<void()> func, const void* owner) {
    // NaN compares false with `< 0`, so the finite test is needed to catch it; -2 and infinity
    // also end up as 0.
    if (!std::isfinite(time) || time < 0) {
        GF_trace("time need be number");
        time = 0;
    }
    return scheduler().scheduleOnce(
        [func = std::move(func)] {
            if (func) func();
        },
        static_cast<float>(time), owner);
}

}  // namespace schedulers
