#include "frame/SaveWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "frame/Console.h"
#include "frame/SaveStore.h"

namespace SaveWriter {
namespace {

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool replaceFileAtomically(const std::string& path, const std::string& bytes, std::string& why) {
    std::string tmp = path + std::string(kTemporaryInfix) + std::string(kTemporaryTailLength, 'X');
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = std::filesystem::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool writeHere(const std::string& path, const std::string& bytes) {
    std::string why;
    if (replaceFileAtomically(path, bytes, why)) return true;
    GF_consoleLine("save failed " + path + ": " + why + "; the old file is kept");
    return false;
}

class Writer {
public:
    ~Writer() { stop(); }

    bool running() {
        std::lock_guard lock(mutex_);
        return thread_.joinable();
    }

    void start() {
        std::lock_guard lock(mutex_);
        if (thread_.joinable()) return;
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
        thread_.join();
    }

    void submit(const std::string& path, std::string bytes) {
        {
            std::lock_guard lock(mutex_);
            // The queue is written in order and holds at most one write per
            // file: the one being written (if any) is older than any queued.
            auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == path; });
            if (it != queue_.end())
                it->bytes = std::move(bytes);
            else
                queue_.push_back({path, std::move(bytes)});
        }
        wake_.notify_one();
    }

    bool flush() {
        std::unique_lock lock(mutex_);
        waitUntilDrained(lock);
        return !std::exchange(failed_, false);
    }

    void waitForQueued() {
        std::unique_lock lock(mutex_);
        waitUntilDrained(lock);
    }

private:
    struct Job {
        std::string path, bytes;
    };

    void waitUntilDrained(std::unique_lock<std::mutex>& lock) {
        drained_.wait(lock, [&] { return queue_.empty() && !busy_; });
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            const bool ok = writeHere(job.path, job.bytes);
            lock.lock();
            busy_ = false;
            if (!ok) failed_ = true;
            if (queue_.empty()) drained_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::deque<Job> queue_;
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

bool write(const std::string& path, std::string bytes) {
    if (!inBackground()) return writeHere(path, bytes);
    writer().submit(path, std::move(bytes));
    return true;
}

bool flush() { return writer().flush(); }

void waitForQueued() { writer().waitForQueued(); }

}  // namespace SaveWriter
