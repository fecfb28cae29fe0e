#pragma once
// Timers on scheduler time (frame time times the global time scale).
//
// - interval 0 means every frame; a one-shot delay of 0 fires on the next
//   update; an entry made inside an update never fires in that update.
// - Entries due in one update fire in due-time order, then creation order;
//   a repeating entry fires at most once per update.
// - Removing any entry (itself included) or adding entries from inside a
//   call-back is safe. A throwing call-back goes to the error hook; its
//   entry stays unless it was a one-shot.
// - An owner (any address, e.g. the stage object) groups entries so that
//   they can be cancelled together.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using SchedulerCallback = std::function<void(float dt)>;

class Scheduler {
public:
    // Returns a handle > 0. `dt` passed to the call-back is the scheduler
    // time since the entry last fired (or was made).
    int schedule(SchedulerCallback callback, float interval, bool paused = false,
                 const void* owner = nullptr);
    int scheduleOnce(std::function<void()> callback, float delay, const void* owner = nullptr);
    // Unknown or already removed handles are ignored.
    void unschedule(int handle);
    void unscheduleAllForOwner(const void* owner);
    void unscheduleAll();
    bool isScheduled(int handle) const;
    // A resumed entry counts its interval from the moment of resuming.
    void pause(int handle);
    void resume(int handle);

    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }
    // Scheduler time in seconds since start.
    double getTime() const { return now_; }
    std::size_t getEntryCount() const;

    // `dt` is unscaled frame time.
    void update(float dt);

private:
    struct Entry {
        int id;
        std::uint64_t seq;
        // In a room of its own: a call-back that schedules may move the list
        // while it runs, and a repeating one is called where it is.
        std::unique_ptr<SchedulerCallback> repeating;
        std::function<void()> once;
        double interval;
        double due;
        double lastFired;
        const void* owner;
        bool paused;
        bool removed;
    };
    Entry* find(int handle);
    const Entry* find(int handle) const;
    void markRemoved(Entry& e);
    void compact();

    // An entry due in the update under way.
    struct Due {
        double due;
        std::uint64_t seq;
        std::size_t index;
    };

    std::vector<Entry> entries_;
    std::vector<Due> due_;  // kept between updates for its room
    double now_ = 0;
    float timeScale_ = 1;
    int nextId_ = 1;
    std::uint64_t nextSeq_ = 1;
    int updating_ = 0;
    std::size_t removedSinceCompact_ = 0;  // entries marked removed and still in the list
};

}  // namespace engine
