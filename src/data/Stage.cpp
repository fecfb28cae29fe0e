/*
 * Turns the JSON level table into Stage records and rejects a table that breaks the format.
 * loadStageTableFile reads the text, and readStageTable parses it and takes each record through
 * readRecord, which checks shapes and number types, and then validateStage, which checks the
 * values and how they fit together. Faults leave through fail as a StageTableError, so a caller
 * gets a whole valid table or an exception, never a part of one. requireStageIds is a separate
 * step for callers that need an unbroken run of ids.
 */
#include "data/Stage.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <numeric>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/StageRefillReach.h"
#include "engine/file_utils.h"

using nlohmann::json;

namespace {

constexpr std::array<std::string_view, 3> kGameModes = {"meadrun_classic", "meadrun_boss", "meadrun_collection"};

// Goal codes are a narrower set than spawnable ones: 7 to 12 can be spawned but cannot be a goal
// type.
bool isKnownGoalType(int code) { return (code >= 1 && code <= 6) || code == 701 || code == 704 || code == 715; }

// The gaps matter: 705 to 709 and 711 are refused as spawn types.
bool isSpawnableCode(int code) {
    return (code >= 1 && code <= 12) || code == 701 || (code >= 702 && code <= 704) || code == 710 ||
           (code >= 712 && code <= 715);
}

// A piece code as a cell list may hold it (0 = drawn at set-up).
bool isCellPieceCode(int code) {
    return code == 0 || (code >= 1 && code <= 12) || code == 701 || code == 710 || code == 702 || code == 703 ||
           (code >= 712 && code <= 714);
}

// The animal kinds the draw can go on yielding once every capped entry has
// run out (when all entries are capped the caps give way).
int endlessKindCount(const std::vector<SpawnableItem>& items) {
    // Codes 1 to 12 fold onto six kinds: 7 gives (7 - 1) % 6 + 1 = 1, the same kind as code 1, and
    // 12 gives 6. Entries of types 1 and 7 alone therefore count as one kind.
    auto kindsOf = [&](bool uncappedOnly) {
        std::set<int> kinds;
        for (const SpawnableItem& s : items)
            if (s.weight > 0 && s.type >= 1 && s.type <= 12 && (!uncappedOnly || s.maxOnBoard <= 0))
                kinds.insert((s.type - 1) % 6 + 1);
        return kinds;
    };
    // Looks at entries of any type, not only animals. With an uncapped 701 and only capped
    // animals, the uncapped pass runs and finds no animal, so the result is 0.
    const bool anyUncapped = std::any_of(items.begin(), items.end(),
                                         [](const SpawnableItem& s) { return s.weight > 0 && s.maxOnBoard <= 0; });
    return static_cast<int>(kindsOf(anyUncapped).size());
}

// Being noreturn lets asInt end in a call to it without a return value, and lets callers go on as
// if the check had passed.
[[noreturn]] void fail(int stageId, const std::string& field, const std::string& problem) {
    throw StageTableError(stageId, field, problem);
}

// Messages count from 1 while the code counts from 0: index 0 of "boardState" is shown as
// "boardState[1]", which matches the cell numbers.
std::string indexed(const std::string& field, std::size_t i) { return field + "[" + std::to_string(i + 1) + "]"; }

// The reference points into the parsed document, so it is valid only while that document lives.
const json& member(const json& obj, const char* key, int stageId, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) fail(stageId, path, "is missing");
    return *it;
}

// Accepts JSON integers only: 3.0 is parsed as a floating-point number and is refused, as is the
// text "3".
int asInt(const json& v, int stageId, const std::string& path) {
    if (v.is_number_integer()) {
        // The parser stores non-negative integers as unsigned. Comparing them as unsigned first
        // keeps a value too large for a signed 64-bit integer from turning negative and slipping
        // past the range check.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) fail(stageId, path, "is out of range");
            return static_cast<int>(u);
        }
        auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            fail(stageId, path, "is out of range");
        return static_cast<int>(n);
    }
    fail(stageId, path, "must be a whole number");
}

int intMember(const json& obj, const char* key, int stageId, const std::string& path) {
    return asInt(member(obj, key, stageId, path + "." + key), stageId, path + "." + key);
}

// A missing key and an explicit null both mean "not given"; a value of the wrong type still
// throws.
std::optional<int> optionalIntMember(const json& obj, const char* key, int stageId, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return std::nullopt;
    return asInt(*it, stageId, path + "." + key);
}

// An empty path stands for the top level, where the field name is the key alone, without a leading
// dot.
const json& arrayMember(const json& obj, const char* key, int stageId, const std::string& path) {
    const json& v = member(obj, key, stageId, path.empty() ? key : path + "." + key);
    if (!v.is_array()) fail(stageId, path.empty() ? key : path + "." + key, "must be a list");
    return v;
}

const json& objectValue(const json& v, int stageId, const std::string& path) {
    if (!v.is_object()) fail(stageId, path, "must be a record");
    return v;
}

// Only input is required in a tier; a missing id stays empty and a missing multiplier stays 0. The
// number of tiers is not checked here, because only boss stages need three.
std::vector<SoftCurrencyInfo> readTiers(const json& list, int stageId) {
    const std::string base = "gameModeConfiguration.levelSoftCurrencyInfos";
    if (!list.is_array()) fail(stageId, base, "must be a list");
    std::vector<SoftCurrencyInfo> tiers;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = indexed(base, i);
        const json& t = objectValue(list[i], stageId, path);
        SoftCurrencyInfo tier;
        if (auto it = t.find("id"); it != t.end()) {
            if (!it->is_string()) fail(stageId, path + ".id", "must be a text");
            tier.id = it->get<std::string>();
        }
        if (auto it = t.find("multiplier"); it != t.end()) {
            if (!it->is_number()) fail(stageId, path + ".multiplier", "must be a number");
            tier.multiplier = it->get<double>();
        }
        tier.input = intMember(t, "input", stageId, path);
        tiers.push_back(std::move(tier));
    }
    return tiers;
}

// A missing or null configuration gives empty lists. That is enough for classic and collection
// stages, while a boss stage then fails in validateStage with 0 tiers.
GameModeConfiguration readModeConfiguration(const json& body, int stageId) {
    GameModeConfiguration config;
    auto it = body.find("gameModeConfiguration");
    if (it == body.end() || it->is_null()) return config;
    const json& c = objectValue(*it, stageId, "gameModeConfiguration");
    if (auto t = c.find("levelSoftCurrencyInfos"); t != c.end()) config.levelSoftCurrencyInfos = readTiers(*t, stageId);
    if (auto o = c.find("outputs"); o != c.end()) {
        if (!o->is_array()) fail(stageId, "gameModeConfiguration.outputs", "must be a list");
        for (std::size_t i = 0; i < o->size(); ++i) {
            if (!(*o)[i].is_number()) fail(stageId, indexed("gameModeConfiguration.outputs", i), "must be a number");
            config.outputs.push_back((*o)[i].get<double>());
        }
    }
    if (auto r = c.find("collectibleRewardIds"); r != c.end()) {
        if (!r->is_array()) fail(stageId, "gameModeConfiguration.collectibleRewardIds", "must be a list");
        // An id that is not a text is kept as its JSON text, so the number 12 becomes "12".
        for (const json& id : *r) config.collectibleRewardIds.push_back(id.is_string() ? id.get<std::string>() : id.dump());
    }
    return config;
}

// Checks only what is needed to fill the record; ranges and code meanings are left to
// validateStage. Until the id is known, faults carry stage 0 and the record's place in the list,
// such as "stages[3].id"; after that they carry the stage id.
Stage readRecord(const json& record, std::size_t position) {
    if (!record.is_object()) fail(0, indexed("stages", position), "must be a record");
    auto idIt = record.find("id");
    if (idIt == record.end()) fail(0, indexed("stages", position) + ".id", "is missing");
    Stage stage;
    stage.id = asInt(*idIt, 0, indexed("stages", position) + ".id");
    const int sid = stage.id;
    const json& body = objectValue(member(record, "level", sid, "level"), sid, "level");
    StageLevel& level = stage.level;

    const json& stars = arrayMember(body, "starlevel", sid, "");
    // The size must be settled before the loop, which reads exactly three items from the list.
    if (stars.size() != 3) fail(sid, "starlevel", "must hold 3 thresholds, holds " + std::to_string(stars.size()));
    for (std::size_t i = 0; i < 3; ++i) level.starlevel[i] = asInt(stars[i], sid, indexed("starlevel", i));

    const json& mode = member(body, "gameMode", sid, "gameMode");
    if (!mode.is_string()) fail(sid, "gameMode", "must be a text");
    level.gameMode = mode.get<std::string>();

    level.numberOfTurns = asInt(member(body, "numberOfTurns", sid, "numberOfTurns"), sid, "numberOfTurns");

    const json& board = arrayMember(body, "boardState", sid, "");
    // boardState is a fixed array of 64 cells, so a longer list would make the loop below write
    // past its end.
    if (board.size() != static_cast<std::size_t>(kStageBoardCells))
        fail(sid, "boardState", "must hold 64 cells, holds " + std::to_string(board.size()));
    for (std::size_t i = 0; i < board.size(); ++i) {
        const std::string path = indexed("boardState", i);
        if (!board[i].is_array()) fail(sid, path, "must be a list of codes");
        for (std::size_t k = 0; k < board[i].size(); ++k)
            level.boardState[i].push_back(asInt(board[i][k], sid, indexed(path, k)));
    }

    const json& spawns = arrayMember(body, "spawnableItems", sid, "");
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        const std::string path = indexed("spawnableItems", i);
        const json& s = objectValue(spawns[i], sid, path);
        SpawnableItem item;
        item.type = intMember(s, "type", sid, path);
        item.weight = intMember(s, "weight", sid, path);
        // No maxOnBoard becomes 0, which endlessKindCount treats as uncapped. minOnBoard keeps the
        // difference between absent and 0.
        item.maxOnBoard = optionalIntMember(s, "maxOnBoard", sid, path).value_or(0);
        item.minOnBoard = optionalIntMember(s, "minOnBoard", sid, path);
        level.spawnableItems.push_back(item);
    }

    const json& targets = arrayMember(body, "itemTargets", sid, "");
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string path = indexed("itemTargets", i);
        const json& t = objectValue(targets[i], sid, path);
        level.itemTargets.push_back({intMember(t, "type", sid, path), intMember(t, "amount", sid, path)});
    }

    level.gameModeConfiguration = readModeConfiguration(body, sid);

    if (auto it = body.find("stealType"); it != body.end() && !it->is_null()) {
        if (!it->is_string()) fail(sid, "stealType", "must be a text");
        level.stealType = it->get<std::string>();
    }
    return stage;
}

}  // namespace

// Builds texts such as "level table: stage 12, numberOfTurns must be 1 or more"; stage 0 drops the
// stage part. The base class is built first, so field is still whole when the message uses it and
// is moved only afterwards.
StageTableError::StageTableError(int stageId, std::string field, const std::string& problem)
    : std::runtime_error("level table: " + (stageId != 0 ? "stage " + std::to_string(stageId) + ", " : std::string()) +
                         field + " " + problem),
      stageId_(stageId),
      field_(std::move(field)) {}

// Cell numbers start at 1, so cell 1 is boardState[0] and cell 64 is boardState[63]; 0 and 65
// throw.
const CellCodes& StageLevel::cell(int index) const {
    if (index < 1 || index > kStageBoardCells) throw std::out_of_range("cell index " + std::to_string(index));
    return boardState[static_cast<std::size_t>(index - 1)];
}

// Reuses the range check of the const version. Casting const away is allowed because this overload
// runs only on an object that is not const.
CellCodes& StageLevel::cell(int index) {
    return const_cast<CellCodes&>(static_cast<const StageLevel&>(*this).cell(index));
}

std::vector<ItemTarget> StageLevel::goals() const {
    std::vector<ItemTarget> out;
    std::copy_if(itemTargets.begin(), itemTargets.end(), std::back_inserter(out),
                 [](const ItemTarget& t) { return t.amount != 0; });
    return out;
}

// Stops at the first fault, so the order of the checks decides which one is reported. It needs
// nothing from the JSON, so a Stage built in code can be checked too.
void validateStage(const Stage& stage) {
    const int sid = stage.id;
    const StageLevel& level = stage.level;
    if (sid < 1) fail(sid, "id", "must be 1 or more");

    if (std::find(kGameModes.begin(), kGameModes.end(), level.gameMode) == kGameModes.end())
        fail(sid, "gameMode", "\"" + level.gameMode + "\" is not a game mode");

    // Thresholds must rise strictly: 30, 60, 90 passes, while 30, 60, 60 fails. With the first
    // above 0, the later ones are too.
    for (std::size_t i = 0; i < 3; ++i) {
        if (level.starlevel[i] <= 0) fail(sid, indexed("starlevel", i), "must be above 0");
        if (i > 0 && level.starlevel[i] <= level.starlevel[i - 1]) fail(sid, "starlevel", "thresholds must ascend");
    }

    if (level.numberOfTurns < 1) fail(sid, "numberOfTurns", "must be 1 or more");

    for (std::size_t i = 0; i < level.boardState.size(); ++i) {
        const CellCodes& codes = level.boardState[i];
        const std::string path = indexed("boardState", i);
        if (codes.empty()) fail(sid, path, "must hold at least one code");
        // 504 must stand alone: {504} is a missing cell, while {504, 601} is refused.
        const bool missing = std::find(codes.begin(), codes.end(), 504) != codes.end();
        if (missing && codes.size() != 1) fail(sid, path, "a missing cell (504) holds no other code");
        // The 0 for a piece drawn at set-up counts as a piece, so {0, 3} is refused. Codes that
        // isCellPieceCode does not know are let through, not reported.
        if (std::count_if(codes.begin(), codes.end(), isCellPieceCode) > 1) fail(sid, path, "holds more than one piece");
    }

    if (std::all_of(level.boardState.begin(), level.boardState.end(),
                    [](const CellCodes& codes) { return codes.size() == 1 && codes[0] == 504; }))
        fail(sid, "boardState", "has no cell that is not missing (504)");

    // A cell no entry reaches stays empty once cleared, and the board stalls.
    if (const std::vector<int> dead = unrefillableCells(level); !dead.empty()) {
        // Cell numbers start at 1: cell 10 gives row 9 / 8 + 1 = 2 and column 9 % 8 + 1 = 2.
        // indexed adds 1 itself, so it is given 9 and prints "[10]". Only the first such cell is
        // named.
        const int cell = dead.front();
        fail(sid, indexed("boardState", static_cast<std::size_t>(cell - 1)),
             "(row " + std::to_string((cell - 1) / 8 + 1) + ", column " + std::to_string((cell - 1) % 8 + 1) +
                 ") can never be refilled: no entry cell (601) reaches it");
    }

    if (level.spawnableItems.empty()) fail(sid, "spawnableItems", "must not be empty");
    bool anyPositive = false;
    for (std::size_t i = 0; i < level.spawnableItems.size(); ++i) {
        const SpawnableItem& s = level.spawnableItems[i];
        const std::string path = indexed("spawnableItems", i);
        if (!isSpawnableCode(s.type)) fail(sid, path + ".type", std::to_string(s.type) + " is not a spawnable piece");
        if (s.weight < 0) fail(sid, path + ".weight", "must not be negative");
        if (s.maxOnBoard < 0) fail(sid, path + ".maxOnBoard", "must not be negative");
        // A weight of 0 is allowed for single entries, which then never count as drawable, as long
        // as another entry has a weight above 0.
        anyPositive = anyPositive || s.weight > 0;
    }
    if (!anyPositive) fail(sid, "spawnableItems", "need at least one positive weight");
    // Runs after the type, weight and cap checks, so it sees only known codes and no negative
    // numbers.
    const int kinds = endlessKindCount(level.spawnableItems);
    if (kinds < 2)
        fail(sid, "spawnableItems",
             "can go on yielding only " + std::to_string(kinds) +
                 " kind of animal: every refill would match again and the board never settles");

    // The sum is a long long because several amounts near the int limit would overflow an int.
    long long amountSum = 0;
    int goalCount = 0;
    for (std::size_t i = 0; i < level.itemTargets.size(); ++i) {
        const ItemTarget& t = level.itemTargets[i];
        const std::string path = indexed("itemTargets", i);
        if (!isKnownGoalType(t.type)) fail(sid, path + ".type", std::to_string(t.type) + " is not a goal type");
        if (t.amount < 0) fail(sid, path + ".amount", "must not be negative");
        // Negative amounts have been refused by now, so a sum of 0 can only mean that no entry is
        // a goal. Entries with amount 0 still need a known type but do not count towards the limit
        // of four.
        amountSum += t.amount;
        goalCount += t.amount != 0 ? 1 : 0;
    }
    if (goalCount > 4) fail(sid, "itemTargets", "holds " + std::to_string(goalCount) + " goals, at most 4");
    if (amountSum == 0) fail(sid, "itemTargets", "goal amounts add up to 0");

    // Tiers are checked for boss stages only; other modes may carry any number of them, or none.
    if (level.gameMode == "meadrun_boss") {
        const auto& tiers = level.gameModeConfiguration.levelSoftCurrencyInfos;
        if (tiers.size() != 3)
            fail(sid, "gameModeConfiguration.levelSoftCurrencyInfos",
                 "a boss stage needs 3 tiers, has " + std::to_string(tiers.size()));
        for (std::size_t i = 0; i < tiers.size(); ++i)
            if (tiers[i].input < 0)
                fail(sid, indexed("gameModeConfiguration.levelSoftCurrencyInfos", i) + ".input", "must not be negative");
    }
}

// The two flags make the parser return a discarded value instead of throwing, and skip comments in
// the text. Bad JSON is thus reported as a StageTableError like other faults.
StageTable readStageTable(std::string_view documentText) {
    json doc = json::parse(documentText.begin(), documentText.end(), nullptr, false, true);
    if (doc.is_discarded()) fail(0, "document", "is not valid JSON");
    if (!doc.is_object()) fail(0, "document", "must be a record");
    const json& stages = arrayMember(doc, "stages", 0, "");
    StageTable table;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        Stage stage = readRecord(stages[i], i);
        validateStage(stage);
        const int id = stage.id;
        // emplace leaves the first record in place when the id is taken and reports false, which
        // turns a duplicate into an error instead of a silent loss.
        if (!table.emplace(id, std::move(stage)).second) fail(id, "id", "appears twice");
    }
    return table;
}

// The loop reports the lowest missing id. Once 1..count are known to be present, a larger table
// must hold extra ids; records from readStageTable have ids of at least 1, so the last key is one
// of the extras: with count 160 and an added stage 161, the error names 161.
void requireStageIds(const StageTable& table, int count) {
    for (int id = 1; id <= count; ++id)
        if (!table.count(id)) fail(0, "stages", "stage " + std::to_string(id) + " is missing");
    if (table.size() != static_cast<std::size_t>(count))
        fail(table.rbegin()->first, "id", "lies outside 1.." + std::to_string(count));
}

StageTable loadStageTableFile(const std::string& path) {
    // Binary mode hands the bytes to the parser unchanged on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(0, "file", "\"" + path + "\" cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return readStageTable(text.str());
}

// Falls back to the assets folder named at build time when the search paths do not hold the file.
// The fallback is not checked for existence; loadStageTableFile reports it if it cannot be read.
std::string shippedStageTablePath() {
    const std::string found = engine::FileUtils::getInstance().fullPathForFilename("levels/stages.json");
    return found.empty() ? std::string(MEADRUN_SOURCE_ASSETS) + "/levels/stages.json" : found;
}
