#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SaveFolderFixture.h"
#include "frame/SaveFile.h"
#include "frame/SaveStore.h"
#include "frame/SaveWriter.h"

namespace fs = std::filesystem;

namespace {

// The writer thread: what the game thread queued reaches the disk whole, in
// order, by the time a flush or the thread's end returns.
class SaveWriterTest : public SaveFolderTest {
protected:
    SaveWriterTest() : SaveFolderTest("writer") {}
    void SetUp() override {
        SaveFolderTest::SetUp();
        SaveWriter::setBackground(true);
    }
    void TearDown() override {
        SaveWriter::setBackground(false);
        SaveFolderTest::TearDown();
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_.path()))
            if (e.path().filename().string().find(SaveFile::kTemporaryInfix) != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(SaveWriterTest, QueuedWritesLandWithTheNewestBytesOfEachFile) {
    ASSERT_TRUE(SaveWriter::inBackground());
    for (int i = 0; i < 300; ++i) {
        EXPECT_TRUE(SaveWriter::write(path("A"), "a" + std::to_string(i)));
        if (i % 3 == 0) {
            EXPECT_TRUE(SaveWriter::write(path("B"), "b" + std::to_string(i)));
        }
    }
    EXPECT_TRUE(SaveWriter::flush());
    EXPECT_EQ(contents(path("A")), "a299");
    EXPECT_EQ(contents(path("B")), "b297");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(SaveWriterTest, AFailedWriteIsSaidAndKeepsTheOldFileAndTheWriterGoesOn) {
    ASSERT_TRUE(SaveWriter::write(path("Kept"), "old"));
    ASSERT_TRUE(SaveWriter::flush());
    // A folder in the file's place: the rename over it fails.
    fs::create_directories(path("Blocked"));
    std::ofstream(path("Blocked") + "/inside") << "x";
    EXPECT_TRUE(SaveWriter::write(path("Blocked"), "new"));
    EXPECT_TRUE(SaveWriter::write(path("missing-folder/File"), "new"));
    EXPECT_FALSE(SaveWriter::flush());
    EXPECT_TRUE(consoleMentions(path("Blocked")));
    EXPECT_TRUE(consoleMentions(path("missing-folder/File")));
    EXPECT_TRUE(fs::is_directory(path("Blocked")));
    EXPECT_TRUE(leftovers().empty());
    // The failure is told once; later writes still land.
    EXPECT_TRUE(SaveWriter::write(path("Kept"), "newer"));
    EXPECT_TRUE(SaveWriter::flush());
    EXPECT_EQ(contents(path("Kept")), "newer");
}

TEST_F(SaveWriterTest, EndingTheThreadWritesWhatIsQueuedAndLaterWritesAreAtOnce) {
    for (int i = 0; i < 20; ++i) SaveWriter::write(path("F" + std::to_string(i)), std::to_string(i));
    SaveWriter::setBackground(false);
    EXPECT_FALSE(SaveWriter::inBackground());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(contents(path("F" + std::to_string(i))), std::to_string(i));
    EXPECT_TRUE(SaveWriter::write(path("Now"), "now"));
    EXPECT_EQ(contents(path("Now")), "now");
    EXPECT_FALSE(SaveWriter::write(path("missing-folder/Now"), "now")) << "at once, a failure is returned";
}

// A unit made on the writer thread lands in its place among the queued
// units; one made incomplete still writes what it made and fails the flush,
// or the write itself when there is no thread.
TEST_F(SaveWriterTest, AUnitMadeOnTheThreadKeepsItsPlaceAndReportsWhatItCouldNotMake) {
    const std::thread::id game = std::this_thread::get_id();
    std::thread::id madeOn = game;
    ASSERT_TRUE(SaveWriter::write(path("A"), "first"));
    ASSERT_TRUE(SaveWriter::write([&](bool&) {
        madeOn = std::this_thread::get_id();
        return std::vector<FileBytes>{{path("A"), "made"}, {path("B"), "made"}};
    }));
    ASSERT_TRUE(SaveWriter::write(path("B"), "last"));
    EXPECT_TRUE(SaveWriter::flush());
    EXPECT_NE(madeOn, game);
    EXPECT_EQ(contents(path("A")), "made");
    EXPECT_EQ(contents(path("B")), "last");

    auto incomplete = [&](bool& complete) {
        complete = false;
        return std::vector<FileBytes>{{path("C"), "partial"}};
    };
    EXPECT_TRUE(SaveWriter::write(incomplete)) << "only queued";
    EXPECT_FALSE(SaveWriter::flush());
    EXPECT_EQ(contents(path("C")), "partial");
    EXPECT_TRUE(SaveWriter::write([](bool&) -> std::vector<FileBytes> { throw std::runtime_error("no bytes"); }));
    EXPECT_FALSE(SaveWriter::flush()) << "a maker that throws made nothing";
    SaveWriter::setBackground(false);
    EXPECT_FALSE(SaveWriter::write(incomplete));
}

// A record read back sees every write queued before it.
TEST_F(SaveWriterTest, ReadingASaveWaitsForItsQueuedWrite) {
    for (int i = 1; i <= 50; ++i) ASSERT_TRUE(GF_saveTableToFile(Value::table({{"n", i}}), "T", path("Rec")));
    EXPECT_EQ(GF_getTableFromFile(path("Rec"), "T")["n"].intOr(0), 50);
}

}  // namespace
