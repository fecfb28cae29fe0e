#include <gtest/gtest.h>

#include <filesystem>

#include "data/DataFixture.h"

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

}  // namespace
