#pragma once
// One game per save folder. Every store rewrites its whole record from
// memory, so two copies on one folder would undo each other's actions. The
// lock is the system's (flock) on a file in the folder: it goes with the
// process however that ends, killed included, so no stale marker is left.

#include <stdexcept>
#include <string>
#include <string_view>

// The lock file's name inside the save folder.
inline constexpr std::string_view kSaveFolderLockName = "meadrun.lock";

// Another process (or another lock in this one) holds the folder.
struct SaveFolderInUse : std::runtime_error {
    explicit SaveFolderInUse(const std::string& folder);
};

// One attempt at the lock of an existing folder, without waiting; let go
// when the object goes.
class SaveFolderLock {
public:
    explicit SaveFolderLock(std::string_view folder);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    bool inUse() const { return inUse_; }
    // Why the lock could not be taken for any reason but use; empty otherwise.
    const std::string& failure() const { return failure_; }

private:
    int fd_ = -1;
    bool inUse_ = false;
    std::string failure_;
};

// Holds `folder` for the rest of the process, before any save there is
// read or written; a folder already held is kept, another one lets the
// previous one go. Throws SaveFolderInUse when another copy holds it. When
// the lock cannot be taken at all (no lock file can be made, no locks on
// that file system) a console line says so and the game goes on unlocked.
void GF_holdSaveFolder(std::string_view folder);
