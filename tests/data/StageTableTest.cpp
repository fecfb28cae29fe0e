/*
 * Tests the reader of the stage table on small documents built in memory. validRecord() makes a
 * record the reader accepts, a test changes one thing in it, document() wraps it as text, and
 * readStageTable() must either give the right fields or throw a StageTableError naming the stage
 * and the field. The broken cases are a parameter list, so a new rule in the reader is covered by
 * adding an entry. The last tests cover faults of the document as a whole, gaps in the ids and a
 * file that cannot be read.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <nlohmann/json.hpp>

#include "data/Stage.h"

namespace {

using nlohmann::json;

// Each part is there to satisfy a rule: two kinds with a positive weight, one goal above 0,
// ascending thresholds and three tiers. A case that breaks one part therefore shows that fault
// alone.
json validRecord(int id, const char* mode = "meadrun_classic") {
    json cells = json::array();
    // The first eight cells, row 1, hold the 601 entries, one per column, so that each cell below
    // can be refilled.
    for (int i = 0; i < 64; ++i) cells.push_back(i < 8 ? json::array({601, 0}) : json::array({0}));
    json level = {{"starlevel", {100, 110, 120}},
                  {"gameMode", mode},
                  {"numberOfTurns", 20},
                  {"boardState", cells},
                  {"spawnableItems", {{{"type", 1}, {"weight", 100}}, {{"type", 2}, {"weight", 100}}}},
                  {"itemTargets", {{{"type", 1}, {"amount", 10}}, {{"type", 2}, {"amount", 0}}}},
                  {"gameModeConfiguration",
                   {{"levelSoftCurrencyInfos",
                     {{{"id", "hard"}, {"multiplier", 1}, {"input", 0}},
                      {{"id", "medium"}, {"multiplier", 1.5}, {"input", 1000}},
                      {{"id", "easy"}, {"multiplier", 2}, {"input", 2000}}}}}},
                  {"stealType", "none"}};
    // The key "design" is extra on purpose: a record with keys the reader does not use must still
    // load.
    return {{"id", id}, {"design", "a note the reader skips"}, {"level", level}};
}

// A braced pair that starts with a string becomes an object member in this library, so the result
// is an object with the one key "stages", not a nested array.
std::string document(const std::vector<json>& records) { return json{{"stages", records}}.dump(); }

TEST(StageTable, ReadsEveryFieldOfARecord) {
    json rec = validRecord(7, "meadrun_boss");
    // JSON lists count from 0 and cell() from 1, so index 20 is read back as cell(21).
    rec["level"]["boardState"][20] = {502, 3};
    // Set on the first entry only; the second one shows that a maxOnBoard left out reads as 0.
    rec["level"]["spawnableItems"][0]["maxOnBoard"] = 4;
    rec["level"]["spawnableItems"][1]["minOnBoard"] = 2;
    rec["level"]["spawnableItems"].push_back({{"type", 3}, {"weight", 50}});
    rec["level"]["stealType"] = "rabbit";
    // The unchanged record 8 shows that values of one stage do not leak into the next: it has no
    // thief.
    const StageTable table = readStageTable(document({rec, validRecord(8)}));
    ASSERT_EQ(table.size(), 2u);
    const StageLevel& level = table.at(7).level;
    EXPECT_EQ(level.gameMode, "meadrun_boss");
    EXPECT_EQ(level.starlevel, (std::array<int, 3>{100, 110, 120}));
    EXPECT_EQ(level.cell(21), (CellCodes{502, 3}));
    EXPECT_EQ(level.cell(1), (CellCodes{601, 0}));
    EXPECT_EQ(level.spawnableItems[0].maxOnBoard, 4);
    EXPECT_EQ(level.spawnableItems[1].maxOnBoard, 0);
    EXPECT_EQ(level.spawnableItems[1].minOnBoard, 2);
    // The record lists two targets, with amounts 10 and 0, and only the first counts as a goal.
    EXPECT_EQ(level.goals().size(), 1u);
    EXPECT_TRUE(level.hasThief());
    EXPECT_FALSE(table.at(8).level.hasThief());
    ASSERT_EQ(level.gameModeConfiguration.levelSoftCurrencyInfos.size(), 3u);
    EXPECT_EQ(level.gameModeConfiguration.levelSoftCurrencyInfos[2].input, 2000);
    // Cells run from 1 to 64, so these are the nearest numbers outside.
    EXPECT_THROW(level.cell(0), std::out_of_range);
    EXPECT_THROW(level.cell(65), std::out_of_range);
}

// One way to spoil a valid record, and the field the error must name.
struct BrokenCase {
    const char* what;
    // Receives the "level" object, not the whole record.
    std::function<void(json&)> breakIt;
    // Positions in the path count from 1: damage at index 9 of boardState is reported as
    // boardState[10].
    const char* field;
    // Cases about the currency tiers set the boss mode here; the others keep the default.
    const char* mode = "meadrun_classic";
};

// Shows the case by its description when a test fails.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenRecord : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRecord, IsAnErrorNamingTheStageAndTheField) {
    const BrokenCase& c = GetParam();
    json rec = validRecord(42, c.mode);
    c.breakIt(rec["level"]);
    try {
        // A valid stage 1 comes first, so naming 42 proves that the error follows the broken
        // record and not just the first one.
        readStageTable(document({validRecord(1), rec}));
        // Reached only if nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << c.what << " was accepted";
    } catch (const StageTableError& e) {
        EXPECT_EQ(e.stageId(), 42) << c.what;
        EXPECT_EQ(e.field(), c.field) << c.what << ": " << e.what();
        // The id must be in the message too, not only in stageId().
        EXPECT_NE(std::string(e.what()).find("stage 42"), std::string::npos);
    }
}

// When one entry is wrong by itself, the expected field is that entry or its member. When the
// fault lies in a list as a whole, such as its length, order or sum, the field is the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRecord,
    ::testing::Values(
        BrokenCase{"63 cells", [](json& l) { l["boardState"].erase(0); }, "boardState"},
        BrokenCase{"65 cells", [](json& l) { l["boardState"].push_back({0}); }, "boardState"},
        BrokenCase{"an empty cell list", [](json& l) { l["boardState"][9] = json::array(); }, "boardState[10]"},
        BrokenCase{"a cell that is no list", [](json& l) { l["boardState"][3] = 5; }, "boardState[4]"},
        BrokenCase{"a missing cell with a piece", [](json& l) { l["boardState"][30] = {504, 2}; }, "boardState[31]"},
        BrokenCase{"a cell with two pieces", [](json& l) { l["boardState"][30] = {1, 2}; }, "boardState[31]"},
        BrokenCase{"an unknown game mode", [](json& l) { l["gameMode"] = "meadrun_puzzle"; }, "gameMode"},
        BrokenCase{"thresholds not ascending", [](json& l) { l["starlevel"] = {100, 130, 120}; }, "starlevel"},
        BrokenCase{"equal thresholds", [](json& l) { l["starlevel"] = {100, 100, 120}; }, "starlevel"},
        BrokenCase{"two thresholds", [](json& l) { l["starlevel"] = {100, 110}; }, "starlevel"},
        BrokenCase{"a threshold that is text", [](json& l) { l["starlevel"][1] = "110"; }, "starlevel[2]"},
        BrokenCase{"five goals",
                   [](json& l) {
                       // The five types are valid and their amounts positive, so only the number
                       // of goals is wrong.
                       l["itemTargets"] = json::array();
                       for (int k = 1; k <= 5; ++k) l["itemTargets"].push_back({{"type", k}, {"amount", 5}});
                   },
                   "itemTargets"},
        BrokenCase{"goal amounts adding up to 0", [](json& l) { l["itemTargets"][0]["amount"] = 0; }, "itemTargets"},
        BrokenCase{"no goals at all", [](json& l) { l["itemTargets"] = json::array(); }, "itemTargets"},
        BrokenCase{"a negative goal amount", [](json& l) { l["itemTargets"][1]["amount"] = -3; }, "itemTargets[2].amount"},
        BrokenCase{"an unknown goal type", [](json& l) { l["itemTargets"][0]["type"] = 999; }, "itemTargets[1].type"},
        BrokenCase{"a negative weight", [](json& l) { l["spawnableItems"][1]["weight"] = -1; }, "spawnableItems[2].weight"},
        BrokenCase{"no positive weight",
                   [](json& l) {
                       // A weight of 0 is not a fault of the entry, unlike -1, which is reported
                       // as spawnableItems[2].weight. The fault is that nothing is left to draw,
                       // so the whole list is named.
                       l["spawnableItems"][0]["weight"] = 0;
                       l["spawnableItems"][1]["weight"] = 0;
                   },
                   "spawnableItems"},
        // Refills of one kind match again and again: the turn never ends.
        BrokenCase{"one kind to draw", [](json& l) { l["spawnableItems"][1]["weight"] = 0; }, "spawnableItems"},
        BrokenCase{"one kind and its dirty form", [](json& l) { l["spawnableItems"][1]["type"] = 7; }, "spawnableItems"},
        BrokenCase{"a second kind that runs out", [](json& l) { l["spawnableItems"][1]["maxOnBoard"] = 5; },
                   "spawnableItems"},
        BrokenCase{"every cell missing",
                   [](json& l) {
                       // A missing cell is fine by itself; a board made of nothing else is not.
                       for (auto& cell : l["boardState"]) cell = {504};
                   },
                   "boardState"},
        // A cell no entry reaches stays empty once cleared: the board stalls.
        BrokenCase{"a column without an entry", [](json& l) { l["boardState"][3] = {0}; }, "boardState[4]"},
        BrokenCase{"a cell walled in by missing cells",
                   [](json& l) {
                       // Indices 18 to 20 are cells 19 to 21, row 3, columns 3 to 5: the cell
                       // straight above cell 28 and the two diagonally above it. Cell 27 is not
                       // the one named, since cell 18, diagonally above it, is still open.
                       for (int i : {18, 19, 20}) l["boardState"][i] = {504};
                   },
                   "boardState[28]"},
        BrokenCase{"a fractional weight", [](json& l) { l["spawnableItems"][0]["weight"] = 2.5; }, "spawnableItems[1].weight"},
        BrokenCase{"an empty spawn table", [](json& l) { l["spawnableItems"] = json::array(); }, "spawnableItems"},
        BrokenCase{"a spawn type that is no piece", [](json& l) { l["spawnableItems"][0]["type"] = 504; }, "spawnableItems[1].type"},
        BrokenCase{"no moves", [](json& l) { l["numberOfTurns"] = 0; }, "numberOfTurns"},
        BrokenCase{"moves missing", [](json& l) { l.erase("numberOfTurns"); }, "numberOfTurns"},
        BrokenCase{"a huge number", [](json& l) { l["numberOfTurns"] = 1e12; }, "numberOfTurns"},
        BrokenCase{"a stealType that is no text", [](json& l) { l["stealType"] = 1; }, "stealType"},
        BrokenCase{"a boss stage with two tiers",
                   [](json& l) { l["gameModeConfiguration"]["levelSoftCurrencyInfos"].erase(2); },
                   "gameModeConfiguration.levelSoftCurrencyInfos", "meadrun_boss"},
        BrokenCase{"a boss stage without tiers", [](json& l) { l.erase("gameModeConfiguration"); },
                   "gameModeConfiguration.levelSoftCurrencyInfos", "meadrun_boss"},
        BrokenCase{"a tier without input",
                   [](json& l) { l["gameModeConfiguration"]["levelSoftCurrencyInfos"][1].erase("input"); },
                   "gameModeConfiguration.levelSoftCurrencyInfos[2].input", "meadrun_boss"}));

TEST(StageTable, AnUnrefillableCellIsNamedByRowAndColumn) {
    json rec = validRecord(3);
    // Index 5 is cell 6, in row 1, column 6. Overwriting its {601, 0} takes away the only entry of
    // that column.
    rec["level"]["boardState"][5] = {0};
    try {
        readStageTable(document({rec}));
        FAIL() << "a column without an entry was accepted";
    } catch (const StageTableError& e) {
        // The message gives row and column, both counted from 1, so that the cell can be found on
        // the board without working it out from its number.
        EXPECT_NE(std::string(e.what()).find("(row 1, column 6) can never be refilled"), std::string::npos) << e.what();
    }
}

TEST(StageTable, TableLevelFaultsAreNamed) {
    // A whole document and the field expected in the error.
    struct Case {
        std::string text;
        std::string field;
    };
    // A record whose id cannot be read is named by its place, counted from 1, as in stages[1].id.
    // Once an id has been read, a repeated one or a 0 is reported as plain "id".
    const Case cases[] = {
        {"{\"stages\": [", "document"},
        {"[1, 2]", "document"},
        {"{\"levels\": []}", "stages"},
        {document({validRecord(3), validRecord(3)}), "id"},
        {json{{"stages", {{{"level", validRecord(1)["level"]}}}}}.dump(), "stages[1].id"},
        {json{{"stages", {17}}}.dump(), "stages[1]"},
        {json{{"stages", {{{"id", 0}, {"level", validRecord(1)["level"]}}}}}.dump(), "id"},
    };
    for (const Case& c : cases) {
        try {
            readStageTable(c.text);
            // Cuts the document to its first 40 characters to keep the message short; a shorter
            // text is printed whole.
            ADD_FAILURE() << c.text.substr(0, 40) << " was accepted";
        } catch (const StageTableError& e) {
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
    }
}

TEST(StageTable, CommentsAndUnreadKeysAreAllowed) {
    json rec = validRecord(1);
    rec["level"]["suggestedBooster"] = "PlusOne";
    rec["level"]["tunnels"] = json::array();
    // Standard JSON has no comments, so this passes only while the reader is set to skip them.
    const std::string text = "// level table\n" + document({rec});
    EXPECT_EQ(readStageTable(text).size(), 1u);
}

TEST(StageTable, RequiresTheWholeRangeOfIds) {
    StageTable table = readStageTable(document({validRecord(1), validRecord(2), validRecord(4)}));
    // Three records for three stages, yet it must fail: the ids are 1, 2 and 4, so the number of
    // records alone is not enough.
    EXPECT_THROW(requireStageIds(table, 3), StageTableError);
    // Here the highest id fits, but 3 is still missing.
    EXPECT_THROW(requireStageIds(table, 4), StageTableError);
    table = readStageTable(document({validRecord(1), validRecord(2)}));
    EXPECT_NO_THROW(requireStageIds(table, 2));
}

TEST(StageTable, UnreadableFileIsAnError) {
    try {
        // A failed open is reported through the same exception type as bad content, with "file" as
        // the field, so one handler covers both.
        loadStageTableFile("/nonexistent/stages.json");
        FAIL();
    } catch (const StageTableError& e) {
        EXPECT_EQ(e.field(), "file");
    }
}

}  // namespace
