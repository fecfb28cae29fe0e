#pragma once
// The level record of one stage and the reader of the level table.
//
// A level record is plain data: copying a Stage copies every list, so a
// copy handed out by StageDataPlayer::stageInfoForId can be changed freely.

#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Entry of `spawnableItems`: what the spawn draw may yield.
struct SpawnableItem {
    int type = 0;                   // piece code the draw yields
    int weight = 0;                 // relative weight in the draw
    int maxOnBoard = 0;             // above 0: most pieces of this entry the stage's draws produce
    std::optional<int> minOnBoard;  // carried, not read
};

// Entry of `itemTargets`: a goal when `amount` is not 0.
struct ItemTarget {
    int type = 0;    // 1..6, 701 flowers, 704 chicks, 715 dinosaurs
    int amount = 0;  // pieces required; 0: no goal
};

// Boss tier of `levelSoftCurrencyInfos`; tier 2 and 3 `input` are the bean
// prices of the two boss bonuses.
struct SoftCurrencyInfo {
    std::string id;  // "hard", "medium", "easy"
    double multiplier = 0;
    int input = 0;
};

struct GameModeConfiguration {
    std::vector<SoftCurrencyInfo> levelSoftCurrencyInfos;  // boss stages: three tiers
    std::vector<double> outputs;                           // classic stages, not read
    std::vector<std::string> collectibleRewardIds;         // collection stages, not read
};

// The codes of one board cell, in the order the board reads them.
using CellCodes = std::vector<int>;

inline constexpr int kStageBoardCells = 64;

struct StageLevel {
    std::array<int, 3> starlevel{};  // ascending percentages for 1, 2, 3 stars
    std::string gameMode;            // "meadrun_classic", "meadrun_boss", "meadrun_collection"
    int numberOfTurns = 0;
    // boardState[i - 1] holds cell i (1..64, row by row from the top-left).
    std::array<CellCodes, kStageBoardCells> boardState{};
    std::vector<SpawnableItem> spawnableItems;
    std::vector<ItemTarget> itemTargets;
    GameModeConfiguration gameModeConfiguration;
    std::optional<std::string> stealType;  // "rabbit": the thief runs on this stage

    // Codes of cell `index` (1..64); throws std::out_of_range otherwise.
    const CellCodes& cell(int index) const;
    CellCodes& cell(int index);
    bool hasThief() const { return stealType && *stealType == "rabbit"; }
    // The entries of itemTargets with amount other than 0, in record order.
    std::vector<ItemTarget> goals() const;
};

struct Stage {
    int id = 0;
    StageLevel level;
};

// The level table by stage id.
using StageTable = std::map<int, Stage>;

// A level table that breaks the format. `stageId` is 0 when the fault is not
// in one record (the document itself, a missing stage); `field` names the
// field at fault ("boardState", "itemTargets[2].amount", ...).
class StageTableError : public std::runtime_error {
public:
    StageTableError(int stageId, std::string field, const std::string& problem);
    int stageId() const { return stageId_; }
    const std::string& field() const { return field_; }

private:
    int stageId_;
    std::string field_;
};

// The shipped table holds these stages, ids 1..kStageTotalCount.
inline constexpr int kStageTotalCount = 160;

// Reads a level table document (JSON: {"stages": [{"id": n, "level": {...}}, ...]})
// and validates every record. Throws StageTableError on the first fault.
// Keys a record does not need (design notes, unread level keys) are ignored.
StageTable readStageTable(std::string_view documentText);

// Checks one record against the format; throws StageTableError naming the
// stage and the field.
void validateStage(const Stage& stage);

// Throws StageTableError when the table does not hold exactly the ids 1..count.
void requireStageIds(const StageTable& table, int count);

// Reads and validates a table file; a file that cannot be read is a
// StageTableError with field "file".
StageTable loadStageTableFile(const std::string& path);

// The shipped level table file ("levels/stages.json" on the asset search paths).
std::string shippedStageTablePath();
