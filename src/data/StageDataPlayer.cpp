/*
 * Holds the level table together with the player's saved progress, and answers questions about
 * stages, stars and the current stage. The single instance is made on first use, from a table read
 * ahead on a background job if there is one, else from the shipped file; its constructor then lays
 * the saved record over the defaults. Changes to progress go into stageInfo_ and are written as a
 * whole record by save. Observers hear of a better star result through dispatchEvent, before that
 * result is saved.
 */
#include "data/StageDataPlayer.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "data/SaveSlot.h"
#include "engine/background_work.h"
#include "frame/Constants.h"

namespace {

constexpr std::string_view kFile = "StageInfo";
constexpr std::string_view kTable = "StageInfo";
constexpr const char* kListOne = "passedStages";
constexpr const char* kListTwo = "passedStages_star2";
constexpr const char* kListThree = "passedStages_star3";

// Replacing or clearing this pointer destroys the instance, so references from instance() must not
// be kept across resetInstance or dropInstance.
std::unique_ptr<StageDataPlayer>& slot() {
    static std::unique_ptr<StageDataPlayer> instance;
    return instance;
}

StageTable readShippedTable(const std::string& path) {
    StageTable table = loadStageTableFile(path);
    requireStageIds(table, kStageTotalCount);
    return table;
}

// The job's lambda shares ownership of table and error, so they stay valid for it even if this
// record is dropped while the job runs.
struct TableReadAhead {
    std::shared_ptr<engine::BackgroundJob> job;
    std::shared_ptr<std::optional<StageTable>> table;
    std::shared_ptr<std::exception_ptr> error;
};

std::optional<TableReadAhead>& readAhead() {
    static std::optional<TableReadAhead> pending;
    return pending;
}

// The table read ahead, waiting for it; an error of the read is thrown here.
std::optional<StageTable> takeTableReadAhead() {
    std::optional<TableReadAhead> pending = std::move(readAhead());
    // A moved-from optional still counts as filled, so it must be reset. Doing so before the wait
    // and the rethrow means that a failed read is reported once, and the next instance() call
    // reads the file afresh.
    readAhead().reset();
    if (!pending) return std::nullopt;
    // The job writes table and error on its own thread, so neither may be looked at before finish
    // returns.
    pending->job->finish();
    if (*pending->error) std::rethrow_exception(*pending->error);
    return std::move(*pending->table);
}

// The character is taken as unsigned because std::toupper is undefined for negative values other
// than EOF.
std::string upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

bool listHolds(const Value& list, int id) {
    if (!list.isTable()) return false;
    for (const auto& [key, v] : list.tableRef())
        if (v.isNumber() && v.number() == id) return true;
    return false;
}

// Keeps the saved lists' whole-number ids, in their order.
Value cleanList(const Value& list) {
    // Anything that is not a table gives an empty list, so clearOneStage can append to the result
    // whatever the save held.
    Value out = Value::table();
    for (std::size_t i = 1; list.isTable() && i <= list.tableRef().length(); ++i) {
        const Value& v = list[i];
        if (v.isNumber() && v.number() == static_cast<double>(v.intOr(0))) out.append(v);
    }
    return out;
}

}  // namespace

Value StageDataPlayer::defaultRecord() {
    return Value::table({{kListOne, Value::table()},
                         {kListTwo, Value::table()},
                         {kListThree, Value::table()},
                         {"currentStageId", 1}});
}

// If reading the table throws, the slot stays empty and a later call tries again.
StageDataPlayer& StageDataPlayer::instance() {
    if (!slot()) {
        std::optional<StageTable> table = takeTableReadAhead();
        if (!table) table = readShippedTable(shippedStageTablePath());
        slot() = std::make_unique<StageDataPlayer>(std::move(*table));
    }
    return *slot();
}

// Does nothing when an instance or a pending read already exists. The path is looked up on the
// calling thread, as the lambda is built, and only the reading happens in the job.
void StageDataPlayer::readTableAhead() {
    if (slot() || readAhead()) return;
    TableReadAhead pending{nullptr, std::make_shared<std::optional<StageTable>>(),
                           std::make_shared<std::exception_ptr>()};
    pending.job = engine::runInBackground(
        [path = shippedStageTablePath(), table = pending.table, error = pending.error] {
            // The exception is stored here and rethrown by takeTableReadAhead, so the caller of
            // instance() sees the same error as with a direct read.
            try {
                *table = readShippedTable(path);
            } catch (...) {
                *error = std::current_exception();
            }
        });
    readAhead() = std::move(pending);
}

// The new instance, including its read of the save, is complete before the old one is destroyed. A
// pending read ahead is left alone.
StageDataPlayer& StageDataPlayer::resetInstance(StageTable table) {
    slot() = std::make_unique<StageDataPlayer>(std::move(table));
    return *slot();
}

void StageDataPlayer::dropInstance() {
    slot().reset();
    if (readAhead()) readAhead()->job->cancel();
    readAhead().reset();
}

// Starts from the defaults, which stay in force when the save is missing or was kept aside. Only
// the four known keys are taken over, and a current stage below 1 is raised to 1.
StageDataPlayer::StageDataPlayer(StageTable table) : config_stages_(std::move(table)) {
    stageInfo_ = defaultRecord();
    SaveSlot::ReadResult read = SaveSlot::read(kFile, kTable);
    if (read.outcome == SaveSlot::ReadOutcome::Read) {
        for (const char* key : {kListOne, kListTwo, kListThree}) stageInfo_.set(key, cleanList(read.record[key]));
        stageInfo_.set("currentStageId", std::max<long long>(1, read.record["currentStageId"].intOr(1)));
    }
}

// Returns a reference into the table and throws for an unknown id, while stageInfoForId returns a
// copy or nullopt.
const Stage& StageDataPlayer::requireStage(int stageId) const {
    auto it = config_stages_.find(stageId);
    if (it == config_stages_.end()) throw std::runtime_error("_stageId didn't exits~");
    return it->second;
}

std::optional<Stage> StageDataPlayer::stageInfoForId(int stageId) const {
    auto it = config_stages_.find(stageId);
    if (it == config_stages_.end()) return std::nullopt;
    return it->second;
}

const std::string& StageDataPlayer::getGameModeByStageId(int stageId) const {
    return requireStage(stageId).level.gameMode;
}

std::vector<int> StageDataPlayer::getMissionFriutByStageId(int stageId) const {
    std::vector<int> types;
    for (const ItemTarget& t : requireStage(stageId).level.goals()) types.push_back(t.type);
    return types;
}

std::vector<ItemTarget> StageDataPlayer::getMissionFriutArrayByStageId(int stageId) const {
    return requireStage(stageId).level.goals();
}

// Looks from three stars down because an improved stage stays in its older lists: one cleared with
// 1 star and later with 3 is in both, and must count as 3.
int StageDataPlayer::StageStarInfo(int stageId) const {
    if (listHolds(stageInfo_[kListThree], stageId)) return 3;
    if (listHolds(stageInfo_[kListTwo], stageId)) return 2;
    if (listHolds(stageInfo_[kListOne], stageId)) return 1;
    return 0;
}

int StageDataPlayer::getCurentStageId() const { return static_cast<int>(stageInfo_["currentStageId"].intOr(1)); }

// The saved number can run past the table: with 160 as the last stage, a saved 161 gives 160 here,
// while getCurentStageId still gives 161.
int StageDataPlayer::getCurrentRecordStageId() const {
    const int last = config_stages_.empty() ? 1 : config_stages_.rbegin()->first;
    return std::clamp(getCurentStageId(), 1, last);
}

void StageDataPlayer::setCurentStageId() {
    stageInfo_.set("currentStageId", getCurentStageId() + 1);
    save();
}

// Pays only for a better result, and only the amount of the star reached, not those skipped. Going
// from 1 star to 3 returns star3RewardCount; a later clear with 2 returns 0. An unknown stage
// throws before anything changes.
int StageDataPlayer::clearOneStage(int stageId, int star) {
    if (star < 0 || star > 3) throw std::invalid_argument("clearOneStage: star must be 0 to 3");
    requireStage(stageId);
    int reward = 0;
    if (StageStarInfo(stageId) < star) {
        // Index 0 is never used as a list: a star above the stored result is at least 1.
        static constexpr const char* lists[] = {nullptr, kListOne, kListTwo, kListThree};
        static constexpr int rewards[] = {0, Constants::star1RewardCount, Constants::star2RewardCount,
                                          Constants::star3RewardCount};
        reward = rewards[star];
        stageInfo_[lists[star]].append(stageId);
        // Sent after the append, so an observer that asks StageStarInfo already gets the new
        // result.
        dispatchEvent("BUTTON_STARNUM_CHANGE", Value::table({{"stageId", stageId}}));
    }
    save();
    return reward;
}

// One observer per name, whatever its case: a second registration for the same name replaces the
// first. The object pointer is not owned and is handed back to the callback as it is.
void StageDataPlayer::registObserver(std::string_view name, const void* observer, ObserverCallback callback) {
    if (name.empty()) throw std::invalid_argument("_obname is nil");
    if (!observer) throw std::invalid_argument("_observer is nil");
    observerArray_[upper(name)] = {observer, std::move(callback)};
}

// The callback runs within this call; a name with no observer, or with an empty callback, is
// ignored.
void StageDataPlayer::dispatchEvent(std::string_view name, const Value& args) {
    auto it = observerArray_.find(upper(name));
    if (it == observerArray_.end() || !it->second.callback) return;
    // Copy first: the callback may register again and replace the entry.
    Observer observer = it->second;
    observer.callback(observer.object, args);
}

void StageDataPlayer::save() { SaveSlot::write(kFile, kTable, stageInfo_); }
