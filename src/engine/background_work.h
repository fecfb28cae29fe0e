#pragma once
// Work taken off the game thread: a small pool of background threads runs
// jobs in the order they came, those a coming frame needs before the rest.
// The thread that needs a job's result waits for it, or runs it at once
// itself when no worker has started it yet, so it never waits behind other
// jobs.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class BackgroundJob {
public:
    explicit BackgroundJob(std::function<void()> work) : work_(std::move(work)) {}
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool done() const;
    // Returns once the work has run: waits for the worker running it, or
    // runs it here. What the work wrote is then visible to this thread.
    void finish();
    // The work will not run unless it has started; finish() then returns at once.
    void cancel();

    // For the pool's threads: runs the work unless it was started or cancelled.
    void runIfWaiting();

private:
    enum class State { Waiting, Running, Done };
    bool claim();
    void runClaimed();

    std::function<void()> work_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    State state_ = State::Waiting;
};

// Soon: a coming frame needs it (an image about to show). Whenever: nothing
// waits for it yet (sounds preloaded for later).
enum class Urgency { Soon, Whenever };

// The pool's threads: two, or one on a machine of two cores or fewer, so
// the game thread keeps a core of its own.
int backgroundThreadCount();

// Queues `work` for the background threads.
std::shared_ptr<BackgroundJob> runInBackground(std::function<void()> work, Urgency urgency = Urgency::Soon);

}  // namespace engine
