// One game per save folder, whatever stands where the lock file goes.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "SaveFolderFixture.h"
#include "frame/SaveFolderLock.h"

namespace fs = std::filesystem;

namespace {

class SaveFolderLockTest : public SaveFolderTest {
protected:
    SaveFolderLockTest() : SaveFolderTest("lock") {}
    std::string lockFile() const { return path(std::string(kSaveFolderLockName)); }
};

TEST_F(SaveFolderLockTest, TheFirstCopyHoldsTheFolderAndASecondOneFindsItInUse) {
    struct Case {
        const char* what;
        std::function<void()> make;
        // Whether the thing found in the lock's place should be moved to the ".bad" name.
        bool setAside;
    };
    const Case cases[] = {
        {"no lock file yet", [] {}, false},
        {"the lock file a killed copy left", [&] { put(lockFile(), ""); }, false},
        {"a folder in its place", [&] { fs::create_directory(lockFile()); }, true},
        {"a FIFO in its place", [&] { ASSERT_EQ(::mkfifo(lockFile().c_str(), 0600), 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so what the last one left, its ".bad" entry included, must
        // go first. remove_all handles files, folders and FIFOs alike.
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove_all(e.path());
        console_.clear();
        c.make();

        // Stays in scope to the end of the round, so the second lock meets a folder that is
        // already held.
        const SaveFolderLock first(folder_.path().string());
        EXPECT_TRUE(first.held()) << first.failure();
        EXPECT_EQ(fs::exists(fs::symlink_status(lockFile() + ".bad")), c.setAside) << "kept aside, not lost";
        EXPECT_EQ(consoleMentions("kept as"), c.setAside);
        const SaveFolderLock second(folder_.path().string());
        EXPECT_FALSE(second.held());
        // held() alone would also be false after some other failure; inUse() tells the two apart.
        EXPECT_TRUE(second.inUse());
    }
}

}  // namespace
