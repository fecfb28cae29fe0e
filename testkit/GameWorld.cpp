/*
 * Gives a run its own save folder and resets the process-wide stores around it. Construction
 * points the saves at the folder and then drops the stores; destruction writes what is held before
 * the old path returns. The free functions prepare atlases, finished tutorials and scripted picks
 * for such runs.
 */
#include "testkit/GameWorld.h"

#include <limits>

#include "data/DataClock.h"
#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "data/ShareKitManger.h"
#include "data/StageDataPlayer.h"
#include "data/TaskDataPlayer.h"
#include "engine/sprite_frame.h"
#include "frame/GameInstance.h"
#include "frame/SaveStore.h"
#include "frame/StartUp.h"
#include "stage/TeachDataPlayer.h"
#include "stage/TeachInfo.h"

GameWorld::GameWorld(std::string_view label) : folder_(label), oldDocPath_(GV_docPath) {
    GF_setDocPath(folder_.slashed());
    dropStores();
}

GameWorld::~GameWorld() {
    unregisterStores();
    dropStores();
    if (SaveSlot::writesHeld()) SaveSlot::writeHeld();
    GV_docPath = oldDocPath_;
}

ItemsManager& GameWorld::registerStores() {
    // A second call destroys the earlier inventory, so a reference returned before must not be
    // used any more.
    items_ = std::make_unique<ItemsManager>();
    GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
    GV_Instance.playerData = &PlayerData::getInstance();
    GV_Instance.itemsManager = items_.get();
    return *items_;
}

void GameWorld::unregisterStores() {
    GV_Instance.stageDataPlayer = nullptr;
    GV_Instance.playerData = nullptr;
    GV_Instance.itemsManager = nullptr;
    GV_Instance.taskDataPlayer = nullptr;
    // Goes last, after the global entry that points to it is cleared.
    items_.reset();
}

void GameWorld::dropStores() {
    PlayerData::resetInstance();
    TaskDataPlayer::resetInstance();
    StageDataPlayer::dropInstance();
    TeachDataPlayer::resetInstance();
    ShareKitManger::getInstance().setBackend(nullptr);
    ShareKitManger::getInstance().setRecording(false);
    DataClock::setNow({});
    DataClock::setToday({});
    DataClock::setPickIndex({});
}

void loadStartUpAtlases() {
    for (const char* atlas : kStartUpAtlases)
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(atlas) + ".json");
}

void saveEveryTutorialFinished() { saveTutorialsFinishedBefore(std::numeric_limits<int>::max()); }

void saveTutorialsFinishedBefore(int before) {
    Value done = Value::table();
    // A stage that has a tutorial is saved with its number as both key and value, so stage 3 is
    // stored as 3 under 3.
    for (const auto& [stage, entry] : TeachInfo())
        if (stage < before) done.set(stage, stage);
    SaveSlot::write("TeachData", "TeachData", done);
}

std::function<int(int)> scriptedPicks(std::deque<int>& picks) {
    // `picks` is held by reference, so it must outlive the function. With a count of 3, a pick of
    // 7 gives 7 % 3 = 1; an empty list gives 0 without looking at the count.
    return [&picks](int count) {
        if (picks.empty()) return 0;
        const int p = picks.front();
        picks.pop_front();
        return p % count;
    };
}
