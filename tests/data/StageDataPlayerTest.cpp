/*
 * Tests the store that holds the player's progress over the stage table: star rewards, the current
 * stage, lookups, observers, damaged saves and the life of the single instance. A test builds a
 * store over the shared table with store(), acts on it, and then often calls reloaded() to see
 * what a new store finds in the save. Tests about loading use dropInstance() and instance()
 * instead, so that the store reads the table itself. The instance is shared by the whole process,
 * so a test that swaps the table must put things back.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "data/DataFixture.h"
#include "engine/file_utils.h"

namespace {

// The shipped table is read once per test binary; each test gets a fresh
// store over a copy of it.
const StageTable& shippedTable() {
    // Loaded by the first caller and kept; if loading throws, the next caller tries again.
    static const StageTable table = loadStageTableFile(shippedStageTablePath());
    return table;
}

class StageDataPlayerTest : public DataTest {
protected:
    StageDataPlayer& store() { return StageDataPlayer::resetInstance(shippedTable()); }
    // Takes the same step as store(). The second name marks where a test plays a restart: only the
    // table is handed over, so progress seen afterwards comes from the save.
    StageDataPlayer& reloaded() { return StageDataPlayer::resetInstance(shippedTable()); }
};

// One win of stage 5: the stars held before, the stars won, then the expected reward, the stars
// held afterwards and whether observers hear of it.
struct StarCase {
    int before;  // stars already held (0: never won)
    int star;
    int reward;
    int after;
    bool dispatched;
};

// GoogleTest finds this by its name and parameter type and uses it to print the case when a test
// fails.
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.before << " stars held, won with " << c.star; }

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface rather than TestWithParam.
class StarRewards : public StageDataPlayerTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarRewards, PayOnlyTheNewStarCount) {
    const StarCase c = GetParam();
    StageDataPlayer& s = store();
    // With 0 the stage must stay unwon, so no earlier win is made.
    if (c.before > 0) s.clearOneStage(5, c.before);
    int calls = 0;
    int seenStage = 0;
    int observer = 0;
    // Registered after the earlier win, so that calls counts only the event of the win under test.
    s.registObserver("button_starnum_change", &observer, [&](const void* who, const Value& args) {
        EXPECT_EQ(who, &observer);
        seenStage = static_cast<int>(args["stageId"].intOr(0));
        ++calls;
    });
    // The earlier win has already written the save. Removing it makes the check below prove that
    // this win writes one too.
    removeSave("StageInfo");
    // The reward belongs to the new star count and is not a difference: going from 1 star to 3
    // pays the full 250, not 250 - 75. Equal or fewer stars pay 0 and leave the held count alone.
    EXPECT_EQ(s.clearOneStage(5, c.star), c.reward);
    EXPECT_EQ(s.StageStarInfo(5), c.after);
    EXPECT_EQ(calls, c.dispatched ? 1 : 0);
    if (c.dispatched) {
        EXPECT_EQ(seenStage, 5);
    }
    // The progress is written whether or not anything changed.
    EXPECT_TRUE(saved("StageInfo"));
    EXPECT_EQ(reloaded().StageStarInfo(5), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, StarRewards,
                         ::testing::Values(StarCase{0, 1, 75, 1, true}, StarCase{0, 2, 125, 2, true},
                                           StarCase{0, 3, 250, 3, true}, StarCase{1, 3, 250, 3, true},
                                           StarCase{2, 2, 0, 2, false}, StarCase{3, 1, 0, 3, false},
                                           StarCase{0, 0, 0, 0, false}));

// The splash reads the shipped table on a background thread; the store
// made at start-up takes that read, and one made after a drop reads afresh.
TEST_F(StageDataPlayerTest, TheTableReadAheadIsTheOneTheStoreWouldRead) {
    // Reading ahead has work to do only while no store stands, so the one left by an earlier test
    // goes first.
    StageDataPlayer::dropInstance();
    StageDataPlayer::readTableAhead();
    StageDataPlayer& s = StageDataPlayer::instance();
    for (int id : {1, 80, 160}) {
        // An ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(s.stageInfoForId(id));
        EXPECT_EQ(s.stageInfoForId(id)->level.numberOfTurns, shippedTable().at(id).level.numberOfTurns);
        EXPECT_EQ(s.getGameModeByStageId(id), shippedTable().at(id).level.gameMode);
    }
    StageDataPlayer::readTableAhead();  // the store stands: nothing to read
    StageDataPlayer::dropInstance();
    EXPECT_EQ(StageDataPlayer::instance().getStageTotalCount(), 160);
}

TEST_F(StageDataPlayerTest, FirstThreeStarWinStandsInTheThirdListOnly) {
    StageDataPlayer& s = store();
    // The three lists keep star counts apart: a stage won with 3 is not also entered under 1 and
    // 2.
    s.clearOneStage(2, 3);
    EXPECT_EQ(s.stageInfo()["passedStages"].tableRef().size(), 0u);
    EXPECT_EQ(s.stageInfo()["passedStages_star2"].tableRef().size(), 0u);
    EXPECT_EQ(s.stageInfo()["passedStages_star3"], Value::list({2}));
}

TEST_F(StageDataPlayerTest, NothingIsWrittenBeforeTheFirstWin) {
    StageDataPlayer& s = store();
    EXPECT_EQ(s.getCurentStageId(), 1);
    EXPECT_EQ(s.StageStarInfo(1), 0);
    EXPECT_FALSE(saved("StageInfo"));
    // Moves on by one stage and writes the save; the getters above leave no file behind.
    s.setCurentStageId();
    EXPECT_TRUE(saved("StageInfo"));
    EXPECT_EQ(reloaded().getCurentStageId(), 2);
}

TEST_F(StageDataPlayerTest, CurrentStagePastTheTableOpensTheLastStage) {
    StageDataPlayer& s = store();
    // Starting from 1, 160 steps lead to 161, one past the table. That raw id is kept, while
    // getCurrentRecordStageId() holds it to 160 so there is a stage to open.
    for (int i = 1; i <= 160; ++i) s.setCurentStageId();
    EXPECT_EQ(s.getCurentStageId(), 161);
    EXPECT_FALSE(s.stageInfoForId(161).has_value());
    EXPECT_EQ(s.getCurrentRecordStageId(), 160);
    EXPECT_TRUE(s.stageInfoForId(s.getCurrentRecordStageId()).has_value());
}

TEST_F(StageDataPlayerTest, StageRecordsAreIndependentCopies) {
    StageDataPlayer& s = store();
    std::optional<Stage> a = s.stageInfoForId(10);
    std::optional<Stage> b = s.stageInfoForId(10);
    ASSERT_TRUE(a && b);
    // The edits go into nested lists at different depths. A copy that shared any of them would
    // show the change in b or in the store.
    a->level.itemTargets[1].amount = 999;
    a->level.cell(30).push_back(502);
    a->level.gameModeConfiguration.levelSoftCurrencyInfos[1].input = 1;
    EXPECT_EQ(b->level.itemTargets[1].amount, 23);
    EXPECT_EQ(s.stageInfoForId(10)->level.itemTargets[1].amount, 23);
    EXPECT_EQ(s.stageInfoForId(10)->level.cell(30), b->level.cell(30));
    EXPECT_EQ(s.stageInfoForId(10)->level.gameModeConfiguration.levelSoftCurrencyInfos[1].input, 1000);
}

TEST_F(StageDataPlayerTest, LookupsAndTheirErrors) {
    StageDataPlayer& s = store();
    EXPECT_EQ(s.getStageTotalCount(), 160);
    EXPECT_EQ(s.getGameModeByStageId(10), "meadrun_boss");
    EXPECT_EQ(s.getMissionFriutByStageId(100), (std::vector<int>{701, 6, 3, 4}));
    const std::vector<ItemTarget> goals = s.getMissionFriutArrayByStageId(10);
    // Stage 10 lists six targets, two of them with amount 0. Those are left out, so the first goal
    // is kind 2.
    ASSERT_EQ(goals.size(), 4u);
    EXPECT_EQ(goals[0].type, 2);
    EXPECT_EQ(goals[0].amount, 23);
    // Ids just outside both ends, and a negative one. stageInfoForId answers with an empty
    // optional, while the other lookups throw.
    for (int id : {0, 161, -1}) {
        EXPECT_FALSE(s.stageInfoForId(id).has_value());
        try {
            s.getMissionFriutByStageId(id);
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            // The text is compared letter for letter, odd spelling included.
            EXPECT_STREQ(e.what(), "_stageId didn't exits~");
        }
        EXPECT_THROW(s.getGameModeByStageId(id), std::runtime_error);
        EXPECT_THROW(s.getMissionFriutArrayByStageId(id), std::runtime_error);
    }
    // Star counts run from 0 to 3, so 4 is refused.
    EXPECT_THROW(s.clearOneStage(3, 4), std::invalid_argument);
    int o = 0;
    EXPECT_THROW(s.registObserver("", &o, {}), std::invalid_argument);
    EXPECT_THROW(s.registObserver("X", nullptr, {}), std::invalid_argument);
}

TEST_F(StageDataPlayerTest, ALaterObserverReplacesTheEarlierOne) {
    StageDataPlayer& s = store();
    int first = 0, second = 0, o = 0;
    s.registObserver("Event", &o, [&](const void*, const Value&) { ++first; });
    // Event names ignore case, so this is the same event for the same observer and takes the first
    // callback's place.
    s.registObserver("EVENT", &o, [&](const void*, const Value&) { ++second; });
    s.dispatchEvent("event", Value());
    s.dispatchEvent("nobody listens", Value());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(StageDataPlayerTest, DamagedProgressIsKeptAsideAndStartsOver) {
    for (const char* bytes : {"", "not a record"}) {
        writeRaw("StageInfo", bytes);
        EXPECT_EQ(store().getCurentStageId(), 1);
        EXPECT_FALSE(saved("StageInfo"));
    }
    // The empty file was kept aside first, so the second one gets the next free name instead of
    // overwriting it.
    EXPECT_EQ(readRaw(savePath("StageInfo") + ".bad2"), "not a record");
    // Ids of the wrong kind are dropped, the rest kept in order.
    Value rec = StageDataPlayer::defaultRecord();
    rec.set("passedStages", Value::list({4, "x", 2.5, 6}));
    rec.set("currentStageId", -3);
    // Saved the regular way, so the file itself reads well and only the values in it are wrong:
    // the list keeps 4 and 6, and stage -3 falls back to 1.
    ASSERT_TRUE(GF_saveTableToFile(rec, "StageInfo", savePath("StageInfo")));
    StageDataPlayer& r = reloaded();
    EXPECT_EQ(r.stageInfo()["passedStages"], Value::list({4, 6}));
    EXPECT_EQ(r.getCurentStageId(), 1);
}

TEST_F(StageDataPlayerTest, ABrokenShippedTableStopsTheStore) {
    // A table found first on the asset search paths stands in for the shipped one.
    const std::filesystem::path assets = std::filesystem::path(GV_docPath) / "assets";
    std::filesystem::create_directories(assets / "levels");
    // The stream is a temporary, so the file is complete and closed at the end of this statement,
    // before the store reads it.
    std::ofstream(assets / "levels" / "stages.json") << R"({"stages": [{"id": 1, "level": {"gameMode": "x"}}]})";
    engine::FileUtils::getInstance().addSearchPath(assets.string(), true);
    // A standing store would be returned as it is, without reading the broken table.
    StageDataPlayer::dropInstance();
    try {
        StageDataPlayer::instance();
        ADD_FAILURE() << "a broken table was accepted";
    } catch (const StageTableError& e) {
        EXPECT_EQ(e.stageId(), 1);
    }
    // Both steps are needed for the tests that follow: the search paths must lead to the shipped
    // table again, and the next store must be built anew.
    engine::FileUtils::getInstance().resetSearchPaths();
    StageDataPlayer::dropInstance();
}

TEST_F(StageDataPlayerTest, TheSingleStoreReadsTheShippedTable) {
    // Makes instance() build a store of its own rather than return one that was handed its table
    // by resetInstance().
    StageDataPlayer::dropInstance();
    EXPECT_EQ(StageDataPlayer::instance().getGameModeByStageId(100), "meadrun_classic");
    EXPECT_EQ(&StageDataPlayer::instance(), &StageDataPlayer::instance());
}

}  // namespace
