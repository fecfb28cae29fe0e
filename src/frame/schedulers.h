#pragma once
// Timers on the engine's per-frame scheduler. Handles are the engine's
// entry ids; unschedule() with a handle is the only way to stop a timer.

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {
class Scheduler;
}

namespace schedulers {

using Handle = int;
using Listener = std::function<void(float dt)>;

// The engine scheduler of the running director.
engine::Scheduler& scheduler();

// Calls `listener` every frame.
Handle enterFrame(Listener listener, bool isPaused = false);
// Calls `listener` every `interval` seconds of scheduler time.
Handle schedule(Listener listener, double interval, bool isPaused = false);
// Stops an entry; unknown or spent handles are ignored.
void unschedule(Handle handle);
inline void remove(Handle handle) { unschedule(handle); }

// Calls `func` once after `time` seconds (0: on the next frame). The entry
// is gone before `func` runs, so a raising `func` leaves nothing behind.
// A delay that is not a usable number (NaN, infinite, negative) is traced
// as "time need be number" and taken as 0. `owner` groups the entry so
// engine::Scheduler::unscheduleAllForOwner() can cancel it.
Handle performWithDelay(double time, std::function<void()> func, const void* owner = nullptr);

// The same with an owner object: calls func(owner, args) when `funcOwner`
// is given, func(args) otherwise.
template <class Owner, class Args, class F>
Handle performWithDelay(double time, F func, Owner* funcOwner, Args args) {
    return performWithDelay(
        time,
        [func = std::move(func), funcOwner, args = std::move(args)]() mutable {
            if constexpr (std::is_invocable_v<F&, Owner*, Args&>) {
                if (funcOwner) {
                    func(funcOwner, args);
                    return;
                }
            }
            if constexpr (std::is_invocable_v<F&, Args&>) func(args);
        },
        funcOwner);
}

}  // namespace schedulers

// The engine scheduler, for callers that register entries on it directly.
inline engine::Scheduler& scheduler() { return schedulers::scheduler(); }
