/*
 * Hands units of files to SaveJournal, at once on the caller's thread or, while the background
 * thread runs, through a queue. What gathers during one batch is merged into the next, so a file
 * saved several times in between is written once with its newest bytes. mutex_ guards the queue
 * and the flags but is released while makers and disk work run, so submitting does not wait for
 * the disk. A background failure is remembered until flush reports it.
 */
#include "frame/SaveWriter.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace SaveWriter {
namespace {

// Not guarded by mutex_, and called from both the submitting and the writer thread, so set it
// before the background thread starts.
std::function<void(Event)>& observer() {
    static std::function<void(Event)> fn;
    return fn;
}

void tell(Event e) {
    if (observer()) observer()(e);
}

// The newest bytes of each file, in the order the files first came.
void mergeInto(std::vector<FileBytes>& batch, std::vector<FileBytes> unit) {
    // Merging b2, c1 into a1, b1 gives a1, b2, c1: b keeps its place and its older bytes are
    // dropped.
    for (FileBytes& f : unit) {
        auto it = std::find_if(batch.begin(), batch.end(), [&](const FileBytes& b) { return b.path == f.path; });
        if (it != batch.end())
            it->bytes = std::move(f.bytes);
        else
            batch.push_back(std::move(f));
    }
}

// A unit maker that throws made nothing.
std::vector<FileBytes> made(const UnitMaker& make, bool& complete) {
    try {
        // Caught here because an exception leaving the writer thread's function would end the
        // process.
        return make(complete);
    } catch (...) {
        complete = false;
        return {};
    }
}

class Writer {
public:
    // Destroying a joinable std::thread ends the program, so the thread is joined first, after it
    // has written the queue.
    ~Writer() { stop(); }

    bool running() {
        std::lock_guard lock(mutex_);
        return thread_.joinable();
    }

    void start() {
        std::lock_guard lock(mutex_);
        if (thread_.joinable()) return;
        // Cleared so that a writer stopped earlier can run again.
        stopping_ = false;
        thread_ = std::thread([this] { run(); });
    }

    // Whatever is queued is written first.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return;
            stopping_ = true;
        }
        wake_.notify_all();
        // Joined without the lock, because run needs mutex_ to finish its last batch and return.
        thread_.join();
    }

    void submit(std::vector<FileBytes> unit) {
        {
            std::lock_guard lock(mutex_);
            // Files join the last entry unless that is a maker. With a1, a maker, then a2 queued,
            // a2 gets a third entry and so still overrides what the maker produces for the same
            // path.
            if (next_.empty() || next_.back().make) next_.emplace_back();
            mergeInto(next_.back().files, std::move(unit));
        }
        wake_.notify_one();
    }

    // The maker is called later on the writer thread, so whatever it refers to must stay valid
    // until then.
    void submit(UnitMaker make) {
        {
            std::lock_guard lock(mutex_);
            next_.push_back({std::move(make), {}});
        }
        wake_.notify_one();
    }

    bool flush() {
        std::unique_lock lock(mutex_);
        waitUntilDrained(lock);
        // Reports failures since the previous flush and resets the flag; waitForQueued leaves it
        // set for a later flush.
        return !std::exchange(failed_, false);
    }

    void waitForQueued() {
        std::unique_lock lock(mutex_);
        waitUntilDrained(lock);
    }

private:
    void waitUntilDrained(std::unique_lock<std::mutex>& lock) {
        // An empty queue is not enough: the batch just taken from it may still be on its way to
        // disk, which busy_ shows.
        drained_.wait(lock, [&] { return next_.empty() && !busy_; });
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !next_.empty(); });
            // Reached with an empty queue only when stopping, so a stop request waits until the
            // queued work is written.
            if (next_.empty()) return;
            std::vector<Queued> queued = std::exchange(next_, {});
            // Set before the lock is released, so no waiter can see an empty queue and an idle
            // writer while this batch is pending.
            busy_ = true;
            lock.unlock();
            tell(Event::BatchStarted);
            bool complete = true;
            std::vector<FileBytes> batch;
            // Entries are merged in the order they were queued, so later bytes win.
            for (Queued& q : queued) mergeInto(batch, q.make ? made(q.make, complete) : std::move(q.files));
            // `complete` is tested last: what could be made is written even if a maker fell short,
            // and the batch still counts as failed.
            const bool ok = (batch.empty() || SaveJournal::writeUnit(batch)) && complete;
            tell(Event::BatchWritten);
            lock.lock();
            busy_ = false;
            if (!ok) failed_ = true;
            if (next_.empty()) drained_.notify_all();
        }
    }

    // A unit as it came: its files, or what makes them.
    struct Queued {
        UnitMaker make;
        std::vector<FileBytes> files;
    };

    std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::vector<Queued> next_;  // the batch that gathers while one is written
    bool busy_ = false, stopping_ = false, failed_ = false;
    std::thread thread_;
};

Writer& writer() {
    static Writer w;
    return w;
}

}  // namespace

void setBackground(bool on) {
    if (on) writer().start();
    else writer().stop();
}

bool inBackground() { return writer().running(); }

bool write(std::vector<FileBytes> unit) {
    if (unit.empty()) return true;
    if (!inBackground()) return SaveJournal::writeUnit(unit);
    // Told before submitting, so an observer hears Queued ahead of the BatchStarted of the batch
    // that holds this unit.
    tell(Event::Queued);
    writer().submit(std::move(unit));
    return true;
}

bool write(const std::string& path, std::string bytes) { return write(std::vector<FileBytes>{{path, std::move(bytes)}}); }

bool write(UnitMaker make) {
    if (!inBackground()) {
        bool complete = true;
        // Without the thread the maker runs right here, and its failure is returned directly
        // instead of being kept for flush.
        std::vector<FileBytes> unit = made(make, complete);
        return (unit.empty() || SaveJournal::writeUnit(unit)) && complete;
    }
    tell(Event::Queued);
    writer().submit(std::move(make));
    return true;
}

bool flush() { return writer().flush(); }

void waitForQueued() { writer().waitForQueued(); }

void setObserver(std::function<void(Event)> fn) { observer() = std::move(fn); }

}  // namespace SaveWriter
