// The save folder of a headless tool's run: a fresh temporary one that goes
// when the run ends (stopped by SIGTERM, SIGINT or SIGHUP too), or the --dir
// the user named, made when it is missing; held for the run as the game
// holds its own.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif

#include "frame/SaveFolderLock.h"
#include "testkit/TempFolder.h"

namespace harness {

class SaveFolder {
public:
    SaveFolder() = default;
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    ~SaveFolder() {
        waitWhileStopping();
        leftAtExit().clear();
    }

    // Sets the folder up; false (and a line naming `tool`) when it cannot be
    // used. `dir` empty: a fresh temporary folder. The path ends in '/'.
    bool prepare(const char* tool, const std::string& dir) {
        if (!(dir.empty() ? makeTemporary(tool) : useFolder(tool, dir))) return false;
        // One game per save folder, the tools' runs included.
        try {
            GF_holdSaveFolder(path_);
        } catch (const SaveFolderInUse&) {
            std::fprintf(stderr, "%s: the save folder %s is in use by another copy of the game\n", tool, path_.c_str());
            return false;
        }
        return true;
    }

    // For a tool whose runs each make temporary folders of their own: a
    // fresh temporary folder that $TMPDIR then names, so that theirs are
    // made in it and go with it, on a stop signal too. No game saves here.
    bool prepareScratch(const char* tool) {
        if (!makeTemporary(tool)) return false;
        setenv("TMPDIR", path_.c_str(), 1);
        return true;
    }

    const std::string& path() const { return path_; }

private:
    bool makeTemporary(const char* tool) {
        try {
            temporary_.emplace(tool);
        } catch (const std::system_error& e) {
            std::fprintf(stderr, "%s: cannot make a temporary directory: %s\n", tool, e.code().message().c_str());
            return false;
        }
        path_ = temporary_->slashed();
        // A window whose X server goes away ends the run through exit(),
        // past main's destructors; the folder goes then all the same.
        leftAtExit() = temporary_->path();
        static const bool registered = std::atexit([] {
            waitWhileStopping();
            std::error_code ignored;
            if (!leftAtExit().empty()) std::filesystem::remove_all(leftAtExit(), ignored);
        }) == 0;
        (void)registered;
        removeOnStopSignals(temporary_->path());
        return true;
    }

    // The user's folder, made when it is missing; never removed.
    bool useFolder(const char* tool, const std::string& dir) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            if (fs::exists(dir, ec)) {
                std::fprintf(stderr, "%s: --dir %s is not a folder\n", tool, dir.c_str());
                return false;
            }
            if (!fs::create_directories(dir, ec)) {
                std::fprintf(stderr, "%s: cannot make --dir %s: %s\n", tool, dir.c_str(), ec.message().c_str());
                return false;
            }
            std::printf("%s: made the save folder %s\n", tool, dir.c_str());
        }
        path_ = dir;
        if (path_.back() != '/') path_ += '/';
        return true;
    }

    // Nothing runs in a signal handler: the stop signals are blocked in every
    // thread (call this before any other thread starts) and taken by one
    // thread of their own, which removes the folder and then lets the signal
    // end the process as it would have. A signal the run was started with
    // ignored (nohup) stays ignored.
    static void removeOnStopSignals(std::filesystem::path folder) {
#ifndef _WIN32
        sigset_t stops;
        sigemptyset(&stops);
        int taken = 0;
        for (int s : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction now {};
            if (sigaction(s, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) taken += sigaddset(&stops, s) == 0;
        }
        if (taken == 0 || pthread_sigmask(SIG_BLOCK, &stops, nullptr) != 0) return;
        std::thread([stops, folder = std::move(folder)] {
            int stop = 0;
            if (sigwait(&stops, &stop) != 0) return;
            stopping() = true;
            // The game thread may still be writing a save into it: go again.
            std::error_code ignored;
            for (int tries = 0; tries < 10 && std::filesystem::exists(folder, ignored); ++tries)
                std::filesystem::remove_all(folder, ignored);
            signal(stop, SIG_DFL);
            pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
            raise(stop);
        }).detach();
#else
        (void)folder;
#endif
    }

    // Set once a stop signal is taken. The run's own end must not win the
    // race with it: a run whose folder went under it fails and would exit
    // with its own status, not by the signal.
    static std::atomic<bool>& stopping() {
        static std::atomic<bool> flag{false};
        return flag;
    }
    static void waitWhileStopping() {
        while (stopping()) std::this_thread::sleep_for(std::chrono::seconds(1));
    }

    static std::filesystem::path& leftAtExit() {
        static std::filesystem::path path;
        return path;
    }

    std::optional<TempFolder> temporary_;
    std::string path_;
};

}  // namespace harness
