/*
 * Starts, restarts and ends a headless game over one temporary save folder. The constructor,
 * restart and destructor share start and stop; a restart differs from a fresh run in that the
 * folder and the platform's state carry over, while the app is made anew from the same seed.
 */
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

GameRun::GameRun(std::uint64_t seed, const std::function<void()>& prepareSaves, engine::FakePlatform platform)
    : seed_(seed), world_("gamerun") {
    if (prepareSaves) {
        world_.registerStores();
        prepareSaves();
        world_.unregisterStores();
        // Held writes go out before the stores are dropped, so that the game finds them in the
        // folder.
        if (SaveSlot::writesHeld()) SaveSlot::writeHeld();
        GameWorld::dropStores();
    }
    oldAudio_ = engine::setAudio(std::make_unique<engine::RecordingAudio>());
    engine::registerMediaNodeTypes();
    platform.directory = world_.saveFolder().slashed();
    start(platform);
}

GameRun::~GameRun() {
    stop();
    engine::setAudio(std::move(oldAudio_));
}

void GameRun::restart() {
    // A copy, because stop destroys the app that holds the platform.
    const engine::FakePlatform platform = app_->platform();
    stop();
    if (SaveSlot::writesHeld()) SaveSlot::writeHeld();
    GameWorld::dropStores();
    start(platform);
}

void GameRun::start(const engine::FakePlatform& platform) {
    engine::clearFatalStop();
    app_ = std::make_unique<engine::HeadlessApp>(seed_);
    app_->platform() = platform;
    startGame();
}

void GameRun::stop() {
    endGame();
    app_.reset();
    setStageScreens(nullptr);
    GF_setStartUpSteps({});
    GV_Instance = GameInstance{};
    mainLayer = nullptr;
    engine::clearFatalStop();
}
