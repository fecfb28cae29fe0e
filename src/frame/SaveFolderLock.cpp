#include "frame/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "frame/Console.h"
#include "frame/SaveFile.h"

namespace {

std::string lockPath(std::string_view folder) {
    return (std::filesystem::path(folder) / kSaveFolderLockName).string();
}

// The folder as one spelling, so that "d", "d/" and "./d" are one folder.
std::string sameFolder(std::string_view folder) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::path(folder), ec);
    return (ec ? std::filesystem::path(folder) : canonical).lexically_normal().string();
}

struct HeldFolder {
    std::string folder;
    std::unique_ptr<SaveFolderLock> lock;
};

HeldFolder& heldFolder() {
    static HeldFolder held;
    return held;
}

}  // namespace

SaveFolderInUse::SaveFolderInUse(const std::string& folder)
    : std::runtime_error("the save folder " + folder + " is in use by another copy of the game") {}

SaveFolderLock::SaveFolderLock(std::string_view folder) {
    const std::string path = lockPath(folder);
    // Something else in the lock file's place (a folder) would leave the
    // folder unlocked: it goes aside as a save file's stand-in does.
    if (SaveFile::kindAt(path) == SaveFile::Kind::Other) {
        const std::string what = SaveFile::describeKind(path);
        const std::string aside = SaveFile::keepAside(path);
        GF_consoleLine("save folder lock " + path + " is " + what + "; " +
                       (aside.empty() ? "could not be moved aside" : "kept as " + aside));
    }
    // Close-on-exec: a program started from the game must not keep the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure_ = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            inUse_ = true;
        else
            failure_ = "cannot lock " + path + ": " + std::strerror(error);
        return;
    }
    fd_ = fd;
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

void GF_holdSaveFolder(std::string_view folder) {
    HeldFolder& held = heldFolder();
    const std::string wanted = sameFolder(folder);
    if (held.lock && held.folder == wanted) return;
    held.lock.reset();
    held.folder.clear();
    auto lock = std::make_unique<SaveFolderLock>(folder);
    if (lock->inUse()) throw SaveFolderInUse(std::string(folder));
    // Refusing to start over a lock the system cannot give would take the
    // game away from a player who runs only one copy.
    if (!lock->held()) GF_consoleLine("save folder not locked: " + lock->failure());
    held.folder = wanted;
    held.lock = std::move(lock);
}
