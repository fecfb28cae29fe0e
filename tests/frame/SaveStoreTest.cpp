/*
 * Runs the save functions on a test world's own save folder and compares file bytes, values read
 * back and console lines. Tests store records with GF_saveTableToFile or plant raw bytes with
 * write(), then read through GF_getTableFromFile, which answers nil for a file it cannot use. Bare
 * names are resolved against GV_docPath, so a bare name and a full path can reach the same file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/Console.h"
#include "frame/SaveStore.h"
#include "testkit/GameWorld.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world comes first because dir_ is taken from it.
        world_.emplace("save");
        dir_ = world_->saveFolder().path();
        previousSink_ = GF_setConsoleSink([this](std::string_view line) { console_.emplace_back(line); });
    }
    void TearDown() override {
        // The world goes while the sink is still in place, so lines said during its shutdown land
        // in console_. The sink captures this and so must be replaced before the fixture dies.
        world_.reset();
        GF_setConsoleSink(previousSink_);
    }

    // A missing file gives an empty string here, just like an empty one.
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::vector<std::string> filesInDir() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }
    bool consoleMentions(const std::string& what) {
        for (const auto& line : console_)
            if (line.find(what) != std::string::npos) return true;
        return false;
    }

    // Holds what is easily lost on the way to a file: quotes, a backslash, line breaks, a zero
    // byte, nested tables and a number key. The s suffix keeps the name whole past its zero byte.
    Value sampleRecord() {
        return Value::table({{"playerGolds", 12},
                             {"name", "a \"b\" \\ c\nd\r\0e"s},
                             {"SettingInfo", Value::table({{"settingBgMusic", true}, {"setttingEffectMusic", false}})},
                             {"stamp", 1767225600},
                             {3, Value::list({1.5, -2})}});
    }

    std::optional<GameWorld> world_;
    fs::path dir_;
    ConsoleSink previousSink_;
    std::vector<std::string> console_;
};

TEST_F(SaveStoreTest, RecordRoundTripsThroughAnEncipheredFile) {
    Value rec = sampleRecord();
    // Saved under the full path and read back by the bare name, so both must lead to one file.
    ASSERT_TRUE(GF_saveTableToFile(rec, "playInfo", GV_docPath + "pNormalLayer"));
    std::string bytes = read(dir_ / "pNormalLayer");
    EXPECT_EQ(bytes.find("playerGolds"), std::string::npos) << "file is not enciphered";
    EXPECT_EQ(GF_getTableFromFile("pNormalLayer", "playInfo"), rec);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"pNormalLayer"}) << "temporary file left behind";

    // An empty table must replace the old record and read back as an empty table, not as the nil
    // that stands for an unreadable file.
    ASSERT_TRUE(GF_saveTableToFile(Value::table(), "playInfo", "pNormalLayer"));
    EXPECT_EQ(GF_getTableFromFile(GV_docPath + "pNormalLayer", "playInfo"), Value::table());
}

TEST_F(SaveStoreTest, PathRuleQualifiesOnlyBareNames) {
    EXPECT_EQ(GF_resolveSavePath("StageInfo"), dir_.string() + "/StageInfo");
    // Any slash exempts a name, so "sub/StageInfo" is left as it is and not placed in the save
    // folder.
    EXPECT_EQ(GF_resolveSavePath("sub/StageInfo"), "sub/StageInfo");
    EXPECT_EQ(GF_resolveSavePath("/abs/StageInfo"), "/abs/StageInfo");
    // Comes last because it changes GV_docPath, on which the first check depends.
    GF_setDocPath("/x/y/");
    EXPECT_EQ(GV_docPath, "/x/y/");
}

TEST_F(SaveStoreTest, UnreadableFilesReadAsNothing) {
    ASSERT_TRUE(GF_saveTableToFile(sampleRecord(), "playInfo", "good"));
    std::string good = read(dir_ / "good");
    // The cases below cut four bytes off the end; with a shorter file the unsigned subtraction
    // would wrap around and cut nothing.
    ASSERT_GE(good.size(), 16u);

    std::string flipped = good;
    // Flips a single bit in the middle byte and keeps the length, so the size alone cannot give
    // the damage away.
    flipped[flipped.size() / 2] ^= 0x20;
    // Lengths that are too short, cut by four or grown by four, plus changed contents and foreign
    // text. "huge" is 1048577 bytes, one more than 1 MiB.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 4)},
        {"short", good.substr(0, 3)},
        {"flipped", flipped},
        {"extended", good + "1234"},
        {"garbage", "not a save file at all"},
        {"huge", std::string((1 << 20) + 1, '{')},
    };
    for (const auto& c : cases) {
        write(dir_ / c.name, c.bytes);
        EXPECT_TRUE(GF_getTableFromFile(c.name, "playInfo").isNil()) << c.name;
    }
    EXPECT_TRUE(GF_getTableFromFile("missing", "playInfo").isNil());
}

TEST_F(SaveStoreTest, OlderPlainFilesAreReadWithoutDeciphering) {
    // The plain form starts with the record's name and an equals sign. The two unnamed strings get
    // keys 1 and 2, whatever named entries stand around them.
    write(dir_ / "TaskInfo", "TaskInfo = {\n curDay = 41,\n \"third\",\n \"seventh\",\n week = {\n num = 3,\n},\n}\n");
    Value v = GF_getTableFromFile("TaskInfo", "TaskInfo");
    ASSERT_TRUE(v.isTable());
    EXPECT_EQ(v["curDay"].numberOr(0), 41);
    EXPECT_EQ(v[1].stringOr(""), "third");
    EXPECT_EQ(v[2].stringOr(""), "seventh");
    EXPECT_EQ(v["week"]["num"].numberOr(0), 3);

    write(dir_ / "nobrace", "TaskInfo = 5\n");
    // A named value that is no table does not count as a record.
    EXPECT_TRUE(GF_getTableFromFile("nobrace", "TaskInfo").isNil());

    // The next write replaces the plain file with the enciphered form.
    ASSERT_TRUE(GF_saveTableToFile(v, "TaskInfo", "TaskInfo"));
    EXPECT_EQ(read(dir_ / "TaskInfo").find("curDay"), std::string::npos);
    EXPECT_EQ(GF_getTableFromFile("TaskInfo", "TaskInfo"), v);
}

TEST_F(SaveStoreTest, FailedWritesKeepTheOldFileAndSayWhichFile) {
    Value rec = sampleRecord();
    ASSERT_TRUE(GF_saveTableToFile(rec, "playInfo", "pNormalLayer"));
    std::string before = read(dir_ / "pNormalLayer");

    // Each record must be refused with the old file still whole: an object, two numbers that are
    // not finite, and a string one byte longer than 1 MiB.
    const Value unwritable[] = {
        Value::table({{"sprite", ObjectRef{std::make_shared<int>(1), "Sprite"}}}),
        Value::table({{"golds", std::numeric_limits<double>::infinity()}}),
        Value::table({{"golds", std::numeric_limits<double>::quiet_NaN()}}),
        // Written, this one would be refused by the reader and the player reset.
        Value::table({{"name", std::string((1 << 20) + 1, 'a')}}),
    };
    for (const Value& bad : unwritable) {
        // Cleared for each record, so the file name found below was said about this very write.
        console_.clear();
        EXPECT_FALSE(GF_saveTableToFile(bad, "playInfo", "pNormalLayer"));
        EXPECT_EQ(read(dir_ / "pNormalLayer"), before);
        EXPECT_TRUE(consoleMentions("pNormalLayer"));
    }

    console_.clear();
    // The folder does not exist and must not be created: the last check still finds only the first
    // file in the save folder.
    EXPECT_FALSE(GF_saveTableToFile(rec, "playInfo", (dir_ / "no-such-dir" / "ItemsData").string()));
    EXPECT_TRUE(consoleMentions("ItemsData"));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"pNormalLayer"});
}

TEST_F(SaveStoreTest, FileExistsOnlyForReadableFiles) {
    // One byte that is no valid record is enough, as the question is only whether the file can be
    // opened.
    write(dir_ / "there", "x");
    fs::create_directories(dir_ / "folder");
    EXPECT_TRUE(GF_file_exists(GV_docPath + "there"));
    EXPECT_TRUE(GF_file_exists("there"));
    EXPECT_FALSE(GF_file_exists(GV_docPath + "absent"));
    // The name exists, but a folder cannot be read as a save file and so counts as absent.
    EXPECT_FALSE(GF_file_exists(GV_docPath + "folder"));
}

}  // namespace
