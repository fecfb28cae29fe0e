/*
 * Sets up and takes down the globals a play screen leans on: the texts, the audio, the stores,
 * mainLayer and G_testStage. The constructor makes the app before it hangs a root layer on its
 * scene, and open and close then put stages on that layer and take them off.
 */
#include "testkit/StageWorld.h"

#include "engine/audio.h"
#include "engine/headless_app.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/LayoutLoader.h"
#include "stage/TestStage.h"
#include "texts/Localizable.h"

StageWorld::StageWorld(std::string_view label, std::uint64_t seed) : world_(label) {
    setLayoutConsoleLines(false);
    app_ = std::make_unique<engine::HeadlessApp>(seed);
    loadStartUpAtlases();
    Localizable::select(0);
    engine::setAudio(std::make_unique<engine::RecordingAudio>());
    world_.registerStores();
    auto root = engine::Layer::create();
    app_->scene()->addChild(root.get());
    mainLayer = root.get();
}

// The order matters: the screens go first, then two frames run while mainLayer still points at a
// live layer, and the app goes last.
StageWorld::~StageWorld() {
    mainLayer->removeAllChildren(true);
    G_testStage.reset();
    app_->stepFrames(2);
    mainLayer = nullptr;
    GV_Instance = GameInstance{};
    world_.unregisterStores();
    app_.reset();
}

void StageWorld::open(int stageId) {
    G_testStage = LayoutLayer::create<TestStage>(stageId, 0);
    mainLayer->addChild(G_testStage->createLayer().get());
}

void StageWorld::close() {
    mainLayer->removeAllChildren(true);
    G_testStage.reset();
    app_->step();
}
