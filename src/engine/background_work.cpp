/*
 * Runs queued jobs on a few threads that start with the first job. A job can be reached from two
 * sides, a worker through runIfWaiting() and the thread that needs it through finish(), and
 * claim() lets just one of them run it. The pool's mutex guards the queues, while each job's own
 * mutex guards its state.
 */
#include "engine/background_work.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/log.h"

namespace engine {
namespace {

class Pool {
public:
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock, so a worker cannot test the flag, miss the change and then sleep
            // through the notify.
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void submit(std::shared_ptr<BackgroundJob> job, Urgency urgency) {
        {
            std::lock_guard lock(mutex_);
            // Started on first use.
            if (threads_.empty())
                for (int i = 0; i < backgroundThreadCount(); ++i) threads_.emplace_back([this] {
                    run();
                    // SDL keeps an error buffer per thread (a failed decode sets one) and frees it
                    // itself only for threads it made.
                    SDL_TLSCleanup();
                });
            (urgency == Urgency::Soon ? soon_ : whenever_).push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !soon_.empty() || !whenever_.empty(); });
            if (stopping_) return;  // jobs left waiting run on the thread that finishes them
            // Whenever jobs are taken only while no Soon job waits; within a queue the oldest goes
            // first.
            auto& queue = soon_.empty() ? whenever_ : soon_;
            std::shared_ptr<BackgroundJob> job = std::move(queue.front());
            queue.pop_front();
            // Unlocked while the job runs, so others can submit and take jobs meanwhile.
            lock.unlock();
            job->runIfWaiting();
            // Dropped before locking again, so if this was the last reference the job is not
            // destroyed under the pool's mutex.
            job.reset();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<BackgroundJob>> soon_, whenever_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace

int backgroundThreadCount() {
    // hardware_concurrency() may return 0 when the count is unknown; that counts as 2 cores and
    // gives one thread. Eight cores give min(2, 7) = 2.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    return static_cast<int>(std::min(2u, cores - 1));
}

namespace {

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

bool BackgroundJob::done() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

bool BackgroundJob::claim() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Waiting) return false;
    state_ = State::Running;
    return true;
}

void BackgroundJob::runClaimed() {
    try {
        work_();
    } catch (const std::exception& e) {
        logf("background work failed: %s", e.what());
    }
    // Cleared before the state turns Done, so a thread returning from finish() finds the captures
    // already released.
    work_ = nullptr;  // what it holds goes with it
    {
        std::lock_guard lock(mutex_);
        state_ = State::Done;
    }
    finished_.notify_all();
}

void BackgroundJob::runIfWaiting() {
    if (claim()) runClaimed();
}

void BackgroundJob::finish() {
    if (claim()) return runClaimed();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return state_ == State::Done; });
}

void BackgroundJob::cancel() {
    std::function<void()> dropped;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Waiting) return;
        state_ = State::Done;
        // Moved out so that the captures are destroyed after the mutex is released, at the end of
        // the function.
        dropped = std::move(work_);
    }
    finished_.notify_all();
}

std::shared_ptr<BackgroundJob> runInBackground(std::function<void()> work, Urgency urgency) {
    auto job = std::make_shared<BackgroundJob>(std::move(work));
    pool().submit(job, urgency);
    return job;
}

}  // namespace engine
