#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "data/DataFixture.h"
#include "frame/SaveWriter.h"

namespace fs = std::filesystem;

namespace {

class SaveSlotTest : public DataTest {};

// A save that is there but cannot be opened must be kept, never written over;
// what is not a regular file is never opened at all (a FIFO would block).
TEST_F(SaveSlotTest, AFileThatCannotBeOpenedIsKeptAsideNotOverwritten) {
    const std::string path = savePath("Slot");
    struct Case {
        const char* what;
        std::function<bool()> make;  // false: the case cannot be built here
        const char* said;
    };
    const Case cases[] = {
        {"a file without read permission",
         [&] {
             writeRaw("Slot", "precious");
             ::chmod(path.c_str(), 0);
             return ::access(path.c_str(), R_OK) != 0;  // root reads it anyway
         },
         "does not read"},
        {"a folder in the file's place", [&] { return fs::create_directory(path); }, "is a folder"},
        {"a link to nowhere", [&] {
             fs::create_symlink(path + ".gone", path);
             return true;
         }, "is a link to nowhere"},
        {"a FIFO", [&] { return ::mkfifo(path.c_str(), 0600) == 0; }, "is a FIFO"},
        {"a socket", [&] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (path.size() >= sizeof address.sun_path) return false;
             path.copy(address.sun_path, path.size());
             const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         }, "is a socket"},
        {"a link to a device", [&] {
             fs::create_symlink("/dev/zero", path);
             return true;
         }, "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        fs::remove_all(path + ".bad");
        console.clear();
        if (!c.make()) continue;
        ::alarm(30);  // a read that blocks ends the run instead of hanging it
        SaveSlot::ReadResult r = SaveSlot::read("Slot", "Slot");
        ::alarm(0);
        EXPECT_EQ(r.outcome, SaveSlot::ReadOutcome::KeptAside);
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".bad")));
        EXPECT_TRUE(consoleMentions("kept as"));
        EXPECT_TRUE(consoleMentions(c.said));
        EXPECT_TRUE(SaveSlot::write("Slot", "Slot", Value::table({{"n", 1}})));
        ::chmod((path + ".bad").c_str(), 0600);
        if (fs::is_regular_file(fs::symlink_status(path + ".bad"))) {
            EXPECT_EQ(readRaw(path + ".bad"), "precious");
        }
    }
}

TEST_F(SaveSlotTest, OpeningClearsOnlyItsOwnStaleTemporaries) {
    writeRaw("Slot", "");
    ASSERT_TRUE(SaveSlot::write("Slot", "Slot", Value::table({{"n", 1}})));
    const fs::path dir = fs::path(savePath("Slot")).parent_path();
    const std::string stale[] = {"Slot.dat.tmpAb12Cd", "Slot.dat.tmpXXXXXX"};
    const std::string kept[] = {"Other.dat.tmpAb12Cd", "Slot.dat.tmpnotmine", "Slot.dat.bad"};
    for (const auto& n : stale) std::ofstream(dir / n) << "half";
    for (const auto& n : kept) std::ofstream(dir / n) << "x";
    SaveSlot::ReadResult r = SaveSlot::read("Slot", "Slot");
    EXPECT_EQ(r.outcome, SaveSlot::ReadOutcome::Read);
    for (const auto& n : stale) EXPECT_FALSE(fs::exists(dir / n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(fs::exists(dir / n)) << n;
}

// With the writer thread on, a write's failure shows only once the thread
// gets to it; a read that waits for it on the way must not swallow it, or the
// next flush would report a lost save as written.
TEST_F(SaveSlotTest, AQueuedWriteThatFailsIsReportedByTheNextFlushWhateverWaitedForItFirst) {
    const std::string folder = fs::path(savePath("Other")).parent_path().string();
    // Its temporary file's name (".tmp" and six more) is over the usual 255.
    const std::string longName(246, 'L');
    struct Case {
        const char* what;
        std::string base;
        std::string guarded;         // what was there and must stay as it was
        std::function<bool()> make;  // false: the case cannot be built here
        std::function<void()> undo = [] {};
    };
    const Case cases[] = {
        {"a folder that cannot be written", "Store", savePath("Store"),
         [&] {
             EXPECT_TRUE(SaveSlot::write("Store", "Store", Value::table({{"n", 1}})));
             ::chmod(folder.c_str(), 0555);
             return ::access(folder.c_str(), W_OK) != 0;  // root writes anyway
         },
         [&] { ::chmod(folder.c_str(), 0755); }},
        {"a name too long for its temporary file", longName, savePath(longName),
         [&] {
             EXPECT_TRUE(SaveSlot::write("Short", "Short", Value::table({{"n", 1}})));
             fs::rename(savePath("Short"), savePath(longName));
             return true;
         }},
        {"a folder whose place is taken by a file", "Parent/Store", folder + "/Parent",
         [&] {
             std::ofstream(folder + "/Parent") << "not a folder";
             return true;
         }},
    };
    const std::pair<const char*, std::function<void()>> readers[] = {
        {"a store opening", [] { SaveSlot::read("Other", "Other"); }},
        {"a record read back", [&] { readSave("Other", "Other"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.make()) {
            c.undo();
            continue;
        }
        const std::string before = readRaw(c.guarded);
        ASSERT_FALSE(before.empty());
        SaveWriter::setBackground(true);
        for (const auto& [readerName, readOther] : readers) {
            SCOPED_TRACE(readerName);
            console.clear();
            EXPECT_TRUE(SaveSlot::write(c.base, c.base, Value::table({{"n", 2}}))) << "only queued";
            readOther();
            EXPECT_FALSE(SaveSlot::writeHeldToDisk());
            EXPECT_TRUE(consoleMentions(savePath(c.base)));
            EXPECT_EQ(readRaw(c.guarded), before);
            EXPECT_TRUE(SaveSlot::writeHeldToDisk()) << "a failure is reported once";
        }
        SaveWriter::setBackground(false);
        c.undo();
    }
}

}  // namespace
