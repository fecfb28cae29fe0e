#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "data/DataFixture.h"

namespace fs = std::filesystem;

namespace {

class SaveSlotTest : public DataTest {};

// A save that is there but cannot be opened must be kept, never written over.
TEST_F(SaveSlotTest, AFileThatCannotBeOpenedIsKeptAsideNotOverwritten) {
    const std::string path = savePath("Slot");
    struct Case {
        const char* what;
        std::function<bool()> make;  // false: the case cannot be built here
    };
    const Case cases[] = {
        {"a file without read permission",
         [&] {
             writeRaw("Slot", "precious");
             ::chmod(path.c_str(), 0);
             return ::access(path.c_str(), R_OK) != 0;  // root reads it anyway
         }},
        {"a folder in the file's place", [&] { return fs::create_directory(path); }},
        {"a link to nowhere", [&] {
             fs::create_symlink(path + ".gone", path);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        fs::remove_all(path + ".bad");
        console.clear();
        if (!c.make()) continue;
        SaveSlot::ReadResult r = SaveSlot::read("Slot", "Slot");
        EXPECT_EQ(r.outcome, SaveSlot::ReadOutcome::KeptAside);
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".bad")));
        EXPECT_TRUE(consoleMentions("kept as"));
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

}  // namespace
