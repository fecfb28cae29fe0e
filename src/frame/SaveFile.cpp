/*
 * Inspects, reads, replaces and sets aside single files by path, keeping no state between calls.
 * File system failures come back as values: an empty optional, false with a reason, or an empty
 * name. A replacement goes through a temporary file in the target's folder, and the clean-up of
 * leftovers recognises that file by the same infix and tail length that built its name.
 */
#include "frame/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace SaveFile {
namespace fs = std::filesystem;

Kind kindAt(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link passes this test; status then
    // follows it, finds nothing, and the answer is Other rather than Missing.
    if (!fs::exists(fs::symlink_status(path, ec))) return Kind::Missing;
    return fs::is_regular_file(fs::status(path, ec)) ? Kind::Regular : Kind::Other;
}

std::string describeKind(const std::string& path) {
    std::error_code ec;
    switch (fs::status(path, ec).type()) {
    case fs::file_type::regular: return "a file";
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    // A path with nothing at it would get these words too, so callers first check with kindAt that
    // something is there.
    case fs::file_type::not_found: return "a link to nowhere";
    default: return "not a regular file";
    }
}

namespace {

// Closes on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take part of the data: if 4096 of 10000 bytes go out, the next round starts at
        // offset 4096 with 5904 left. On failure errno is left for the caller to read.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> readRegular(const std::string& path, std::size_t limit) {
    if (kindAt(path) != Kind::Regular) return std::nullopt;
    // Non-blocking, and checked again once open, for what replaced the file
    // between the look and the open.
    Descriptor in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string bytes;
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) return std::nullopt;
            // Grows from 64 KiB by doubling, capped one byte past the limit. With a limit of
            // 1048576, a full buffer of that size grows by one byte: end of file there accepts the
            // content, one more byte refuses it. The new size is above done, so read is not asked
            // for zero bytes, which would look like end of file.
            bytes.resize(std::min(limit + 1, std::max<std::size_t>(2 * done, 1u << 16)));
        }
        ssize_t n = ::read(in.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > limit) return std::nullopt;
    bytes.resize(done);
    return bytes;
}

void syncFolderOf(const std::string& path) {
    const std::string dir = fs::path(path).parent_path().string();
    // A bare file name has no parent path, so its folder is the working directory.
    Descriptor d{::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}

bool replaceAtomically(const std::string& path, std::string_view bytes, std::string& why, bool syncFolder) {
    // mkstemp overwrites the X tail in place, so tmp then holds the real name. The file lies
    // beside the target because rename cannot cross file systems.
    std::string tmp = path + std::string(kTemporaryInfix) + std::string(kTemporaryTailLength, 'X');
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Synced before the rename, or a power cut could leave the new name on content that never
    // reached the disk.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    // A close error counts too, but an earlier reason in `why` is not overwritten.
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
    if (syncFolder) syncFolderOf(path);
    return true;
}

std::string keepAside(const std::string& path) {
    std::string target = path + ".bad";
    std::error_code ec;
    // Tries .bad, .bad2, .bad3 and so on until a name is free. A dangling link counts as taken,
    // since the rename would replace it.
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = path + ".bad" + std::to_string(n);
    fs::rename(path, target, ec);
    return ec ? std::string() : target;
}

void clearStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = target.filename().string() + std::string(kTemporaryInfix);
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "a.sav" this matches "a.sav.tmpQ1w2E3" but not "a.sav.tmp" or a longer tail. A write
        // of the same path must not be under way, as its temporary matches as well.
        if (name.size() == prefix.size() + kTemporaryTailLength && name.compare(0, prefix.size(), prefix) == 0) {
            // Has its own error code because the loop stops on `ec`; one file that cannot be
            // removed does not end the sweep.
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

}  // namespace SaveFile
