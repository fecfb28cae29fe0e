#include "testkit/GameRun.h"

#include "data/SaveSlot.h"
#include "engine/audio.h"
#include "engine/errors.h"
#include "engine/media_types.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/StartUp.h"
#include "screens/GameStartUp.h"
#include "stage/StageScreens.h"

GameRun::GameRun(std::uint64_t seed, const std::function<void()>& prepareSaves) : world_("gamerun") {
    if (prepareSaves) {
        world_.registerStores();
        prepareSaves();
        world_.unregisterStores();
        GameWorld::dropStores();
        if (SaveSlot::writesHeld()) SaveSlot::writeHeld();
    }
    oldAudio_ = engine::setAudio(std::make_unique<engine::RecordingAudio>());
    engine::registerMediaNodeTypes();
    engine::clearFatalStop();
    app_ = std::make_unique<engine::HeadlessApp>(seed);
    app_->platform().directory = world_.saveFolder().slashed();
    startGame();
}

GameRun::~GameRun() {
    endGame();
    app_.reset();
    setStageScreens(nullptr);
    GF_setStartUpSteps({});
    GV_Instance = GameInstance{};
    mainLayer = nullptr;
    engine::clearFatalStop();
    engine::setAudio(std::move(oldAudio_));
}
