#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <future>
#include <limits>
#include <memory>
#include <vector>

#include "data/DataFixture.h"
#include "frame/SaveWriter.h"

namespace {

class HeldWritesTest : public DataTest {
protected:
    void TearDown() override {
        SaveSlot::writeHeld();
        DataTest::TearDown();
    }
    TaskDataPlayer& tasks() {
        picks = {0, 0, 0, 0};  // week and daily tasks count apples
        today = date(2026, 100);
        return TaskDataPlayer::getInstance();
    }
};

TEST_F(HeldWritesTest, EachChangedStoreReachesTheDiskOnceWithItsLatestRecord) {
    TaskDataPlayer& t = tasks();
    PlayerData& player = PlayerData::getInstance();
    markSave("TaskInfo");
    markSave("pNormalLayer");
    const long long beans = player.getBeans();

    SaveSlot::holdWrites();
    t.addFruitNum({{1, 5}});
    t.addFruitNum({{1, 7}});
    player.addBeans(3);
    EXPECT_FALSE(writtenSinceMark("TaskInfo"));
    EXPECT_FALSE(writtenSinceMark("pNormalLayer"));

    EXPECT_TRUE(SaveSlot::writeHeld());
    EXPECT_FALSE(SaveSlot::writesHeld());
    EXPECT_EQ(readSave("TaskInfo", "TaskInfo")["weekTaskList"]["curNum"].intOr(0), 12);
    EXPECT_EQ(readSave("pNormalLayer", "pNormalLayer")["playerBeans"].intOr(0), beans + 3);

    // Not held any more: the next change is written at once.
    markSave("TaskInfo");
    t.addFruitNum({{1, 1}});
    EXPECT_TRUE(writtenSinceMark("TaskInfo"));
    EXPECT_TRUE(SaveSlot::writeHeld()) << "nothing held is nothing to fail";
}

TEST_F(HeldWritesTest, AHeldWriteThatFailsIsReportedAndTheOthersStillLand) {
    std::filesystem::create_directories(savePath("Blocked"));  // a folder where the file would go
    SaveSlot::holdWrites();
    EXPECT_TRUE(SaveSlot::write("Blocked", "Blocked", Value::table({{"a", 1}})));
    EXPECT_TRUE(SaveSlot::write("Fine", "Fine", Value::table({{"b", 2}})));
    EXPECT_FALSE(SaveSlot::writeHeld());
    EXPECT_EQ(readSave("Fine", "Fine")["b"].intOr(0), 2);
    bool reported = false;
    for (const auto& line : console) reported = reported || line.find(savePath("Blocked")) != std::string::npos;
    EXPECT_TRUE(reported);
}

// An action's stores reach the disk together at its outermost end, with
// whatever a turn held until then; a turn still under way holds what follows.
TEST_F(HeldWritesTest, AnActionWritesAtItsOutermostEndWithWhatTheTurnHeldSoFar) {
    auto put = [](const char* store, int n) { SaveSlot::write(store, store, Value::table({{"n", n}})); };
    auto onDisk = [&](const char* store) { return readSave(store, store)["n"].intOr(0); };

    SaveSlot::holdWrites();  // a turn under way
    put("Turn", 1);
    {
        SaveSlot::ActionUnit action;
        put("Charge", 1);
        {
            SaveSlot::ActionUnit inner;
            put("Grant", 1);
        }
        EXPECT_FALSE(saved("Grant")) << "an inner unit waits for the outer one";
        put("Turn", 2);
    }
    EXPECT_EQ(onDisk("Turn"), 2);
    EXPECT_EQ(onDisk("Charge"), 1);
    EXPECT_EQ(onDisk("Grant"), 1);
    EXPECT_TRUE(SaveSlot::writesHeld()) << "the turn goes on holding";
    put("Turn", 3);
    EXPECT_EQ(onDisk("Turn"), 2);

    // A turn that ends inside an action (a continue revives the board) leaves
    // its writes to the action's end.
    {
        SaveSlot::ActionUnit action;
        put("Charge", 2);
        EXPECT_TRUE(SaveSlot::writeHeld());
        EXPECT_EQ(onDisk("Turn"), 2);
    }
    EXPECT_EQ(onDisk("Turn"), 3);
    EXPECT_EQ(onDisk("Charge"), 2);
    EXPECT_FALSE(SaveSlot::writesHeld());
}

// A read in the middle of a turn must not see an older record than the
// turn's last write: it gets the held record as the disk will have it.
TEST_F(HeldWritesTest, AReadWhileWritesAreHeldSeesTheNewestRecordTheDiskWillHave) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Value held;  // nil: nothing held for this store
        int read, onDiskAfter;
        bool written;
    };
    const Case cases[] = {
        {"a record held this turn", Value::table({{"n", 2}}), 2, 2, true},
        {"a record the save refuses", Value::table({{"n", notANumber}}), 1, 1, false},
        {"nothing held for this store", Value(), 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SaveSlot::write("Store", "Store", Value::table({{"n", 1}})));
        SaveSlot::holdWrites();
        EXPECT_TRUE(SaveSlot::write("Other", "Other", Value::table({{"m", 1}})));
        if (!c.held.isNil()) {
            EXPECT_TRUE(SaveSlot::write("Store", "Store", c.held));
        }
        SaveSlot::ReadResult r = SaveSlot::read("Store", "Store");
        EXPECT_EQ(r.outcome, SaveSlot::ReadOutcome::Read);
        EXPECT_EQ(r.record["n"].intOr(0), c.read);
        r.record.set("n", 99);  // the read is a copy: the held write is unchanged
        EXPECT_EQ(SaveSlot::writeHeld(), c.written);
        EXPECT_EQ(readSave("Store", "Store")["n"].intOr(0), c.onDiskAfter);
        EXPECT_EQ(SaveSlot::read("Store", "Store").record["n"].intOr(0), c.onDiskAfter);
    }
}

// With the writer thread on, the thread encodes the held records: each
// must reach the disk as it stood when the turn ended, though the store's
// tables change before the thread gets to it. A record holding a handle
// or a table that holds itself is encoded (and refused) on the game thread
// at once.
TEST_F(HeldWritesTest, WithTheWriterThreadATurnsRecordsLandAsTheyStoodAtItsEnd) {
    struct Background {
        Background() { SaveWriter::setBackground(true); }
        ~Background() { SaveWriter::setBackground(false); }
    } background;
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    ASSERT_TRUE(SaveWriter::write([released](bool&) {
        released.wait();  // holds the thread until the record has changed
        return std::vector<FileBytes>{};
    }));
    const Value record = Value::table({{"n", 1}, {"inner", Value::table({{"m", 1}})}});
    SaveSlot::holdWrites();
    ASSERT_TRUE(SaveSlot::write("Store", "Store", record));
    EXPECT_TRUE(SaveSlot::writeHeld()) << "only queued";
    record.set("n", 2);
    record["inner"].set("m", 2);
    go.set_value();
    ASSERT_TRUE(SaveWriter::flush());
    EXPECT_EQ(readSave("Store", "Store")["n"].intOr(0), 1);
    EXPECT_EQ(readSave("Store", "Store")["inner"]["m"].intOr(0), 1);

    const Value holdsItself = Value::table({{"n", 3}});
    holdsItself.set("self", holdsItself);
    const Value unsaveable[] = {Value::table({{"sprite", ObjectRef{std::make_shared<int>(7), "Sprite"}}}), holdsItself};
    for (const Value& bad : unsaveable) {
        SaveSlot::holdWrites();
        ASSERT_TRUE(SaveSlot::write("Store", "Store", bad));
        EXPECT_FALSE(SaveSlot::writeHeld()) << "refused at once";
        EXPECT_TRUE(consoleMentions(savePath("Store")));
        EXPECT_TRUE(SaveWriter::flush());
        EXPECT_EQ(readSave("Store", "Store")["n"].intOr(0), 1) << "the old file is kept";
    }
    holdsItself.set("self", Value());  // lets the table go
}

TEST_F(HeldWritesTest, AStoreOpenedInTheMiddleOfATurnHasTheTurnsChanges) {
    const long long beans = PlayerData::getInstance().getBeans();
    SaveSlot::holdWrites();
    PlayerData::getInstance().addBeans(3);
    PlayerData::resetInstance();
    EXPECT_EQ(PlayerData::getInstance().getBeans(), beans + 3);
    PlayerData::getInstance().addBeans(1);
    EXPECT_TRUE(SaveSlot::writeHeld());
    EXPECT_EQ(readSave("pNormalLayer", "pNormalLayer")["playerBeans"].intOr(0), beans + 4);
}

}  // namespace
