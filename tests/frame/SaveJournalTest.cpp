// What a save folder holds after an action's unit was cut short, once the
// next start-up reads it: the whole action, or none of it and the journal
// kept aside.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SaveFolderFixture.h"
#include "frame/RecordText.h"
#include "frame/SaveCipher.h"
#include "frame/SaveFile.h"
#include "frame/SaveJournal.h"

namespace fs = std::filesystem;

namespace {

class SaveJournalTest : public SaveFolderTest {
protected:
    SaveJournalTest() : SaveFolderTest("journal") {}
    std::string journal() const { return SaveJournal::pathIn(folder_.path().string()); }
};

TEST_F(SaveJournalTest, AWholeJournalFinishesItsActionAndAnyOtherLeavesTheFilesAsTheyWere) {
    const std::vector<FileBytes> action = {{path("A.dat"), std::string("new a\0\n\r\"\\", 10)}, {path("B.dat"), "new b"}};
    const std::string whole = SaveJournal::journalFor(action);
    // A journal naming a file outside its folder is no journal of ours.
    Value escaping = Value::table();
    escaping.append(Value::table({{"name", "../escape.dat"}, {"bytes", "x"}}));
    struct Case {
        const char* what;
        std::function<void()> make;
        bool finished;
        const char* said;
    };
    const Case cases[] = {
        {"a whole journal", [&] { put(journal(), whole); }, true, "finished"},
        // The rename would fail on the folder alone, and A would land without B.
        {"a whole journal and a folder where one of its files goes",
         [&] {
             put(journal(), whole);
             fs::create_directory(path("B.dat"));
         },
         true, "B.dat is a folder"},
        {"a journal cut short", [&] { put(journal(), whole.substr(0, whole.size() - 4)); }, false, "does not read"},
        {"an empty journal", [&] { put(journal(), ""); }, false, "does not read"},
        {"a journal of files outside its folder",
         [&] { put(journal(), saveCipherEncrypt(writeRecordText(escaping))); }, false, "does not read"},
        {"a folder in the journal's place", [&] { fs::create_directory(journal()); }, false, "is a folder"},
        // Opened for reading, a FIFO with no writer would block start-up.
        {"a FIFO in the journal's place", [&] { ASSERT_EQ(::mkfifo(journal().c_str(), 0600), 0); }, false, "is a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(folder_.path())) fs::remove_all(e.path());
        put(path("A.dat"), "old a");
        console_.clear();
        c.make();

        ::alarm(30);  // a read that blocks ends the run instead of hanging it
        SaveJournal::recover(folder_.path().string());
        ::alarm(0);

        EXPECT_TRUE(consoleMentions(c.said));
        EXPECT_FALSE(fs::exists(fs::symlink_status(journal()))) << "never read twice";
        EXPECT_EQ(contents(path("A.dat")), c.finished ? action[0].bytes : "old a");
        EXPECT_EQ(fs::exists(path("B.dat")), c.finished);
        if (c.finished) {
            EXPECT_EQ(contents(path("B.dat")), action[1].bytes);
        }
        EXPECT_EQ(fs::exists(fs::symlink_status(journal() + ".bad")), !c.finished) << "kept aside, not lost";
        EXPECT_FALSE(fs::exists(folder_.path().parent_path() / "escape.dat"));
    }
}

TEST_F(SaveJournalTest, AUnitLeavesNoJournalAndAKilledJournalWriteLeavesNoTemporary) {
    put(journal() + std::string(SaveFile::kTemporaryInfix) + "Ab12Cd", "half a journal");
    SaveJournal::recover(folder_.path().string());
    EXPECT_TRUE(fs::is_empty(folder_.path()));

    ASSERT_TRUE(SaveJournal::writeUnit({{path("A.dat"), "a"}, {path("B.dat"), "b"}, {path("C.dat"), "c"}}));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.dat", "B.dat", "C.dat"}));
    EXPECT_EQ(contents(path("C.dat")), "c");
}

}  // namespace
