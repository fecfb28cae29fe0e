#pragma once
// The level progress with the level table: stars won per stage, the
// furthest unlocked stage, the star reward, and one observer per event.
// Progress is saved to "StageInfo", first at the first win.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Stage.h"
#include "frame/Value.h"

class StageDataPlayer {
public:
    // The single store, created on the first call from the shipped table.
    // A broken table throws StageTableError: the game does not start on it.
    static StageDataPlayer& instance();
    // Makes the single store over a given table (tests, tools).
    static StageDataPlayer& resetInstance(StageTable table);
    static void dropInstance();
    // Starts reading and checking the shipped table on a background thread
    // (while the splash stands), for the first instance() to take; its
    // errors are thrown there as before. Nothing when the store exists.
    static void readTableAhead();

    explicit StageDataPlayer(StageTable table);

    // A copy of the record, or nothing for an id the table lacks.
    std::optional<Stage> stageInfoForId(int stageId) const;
    int getStageTotalCount() const { return kStageTotalCount; }
    // These throw std::runtime_error("_stageId didn't exits~") for an absent id.
    const std::string& getGameModeByStageId(int stageId) const;
    std::vector<int> getMissionFriutByStageId(int stageId) const;
    std::vector<ItemTarget> getMissionFriutArrayByStageId(int stageId) const;

    // 0..3.
    int StageStarInfo(int stageId) const;
    // The furthest unlocked stage; 161 once stage 160 is won.
    int getCurentStageId() const;
    // The stage whose record stands for the current stage: past the table,
    // the last stage.
    int getCurrentRecordStageId() const;
    void setCurentStageId();
    // Records a win with 0..3 stars and returns the beans earned.
    int clearOneStage(int stageId, int star);

    using ObserverCallback = std::function<void(const void* observer, const Value& args)>;
    void registObserver(std::string_view name, const void* observer, ObserverCallback callback);
    void dispatchEvent(std::string_view name, const Value& args);

    // The progress record (read only).
    const Value& stageInfo() const { return stageInfo_; }
    static Value defaultRecord();

private:
    const Stage& requireStage(int stageId) const;
    void save();

    Value stageInfo_;
    StageTable config_stages_;
    struct Observer {
        const void* object;
        ObserverCallback callback;
    };
    std::map<std::string, Observer> observerArray_;
};
