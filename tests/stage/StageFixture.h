#pragma once
// A headless engine with the game's atlases, a fresh save folder, the
// stores registered, recorded audio and bridge calls, a settable wall clock,
// and helpers to open a stage on mainLayer and drive it with touches.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/DataClock.h"
#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "data/ShareKitManger.h"
#include "data/StageDataPlayer.h"
#include "data/TaskDataPlayer.h"
#include "engine/audio.h"
#include "engine/headless_app.h"
#include "engine/node.h"
#include "engine/sprite_frame.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/LayoutLoader.h"
#include "frame/SaveStore.h"
#include "stage/StageScreens.h"
#include "stage/TeachDataPlayer.h"
#include "stage/TeachInfo.h"
#include "stage/TestStage.h"
#include "support/TestArtifacts.h"
#include "testkit/GameWorld.h"
#include "texts/Localizable.h"

// Remembers what the stage asked of the screens around it.
struct RecordingScreens : StageScreens {
    int maps = 0;
    int purchases = 0;
    int wins = 0, losses = 0;
    void showMap(engine::Node*) override { ++maps; }
    void openWinScreen(TestStage&, const Stage&, const std::map<int, ItemTargetCount>&, int) override { ++wins; }
    void openGiveUp(TestStage&, bool, const Stage&, const std::map<int, ItemTargetCount>&) override { ++losses; }
    engine::RefPtr<engine::Node> createPurchasePropsItemLayer(TestStage&, int) override {
        ++purchases;
        return engine::Node::create();
    }
};

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.emplace("stage");
        app = std::make_unique<engine::HeadlessApp>(7);
        loadStartUpAtlases();
        DataClock::setNow([this] { return now; });
        Localizable::select(0);
        audio_ = engine::setAudio(std::make_unique<engine::RecordingAudio>());
        ShareKitManger::getInstance().setRecording(true);
        layoutControllers().clear();
        items = &world_->registerStores();
        // Tutorials stand only where a test asks for them.
        if (!tutorialsPending()) saveEveryTutorialFinished();
        TeachDataPlayer::instance().init();
        _bannerHeight = 110;
        auto root = engine::Layer::create();
        app->scene()->addChild(root.get());
        mainLayer = root.get();
        auto rec = std::make_unique<RecordingScreens>();
        screens = rec.get();
        setStageScreens(std::move(rec));
    }

    void TearDown() override {
        if (mainLayer) mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->stepFrames(2);
        setStageScreens(nullptr);
        mainLayer = nullptr;
        world_->unregisterStores();
        items = nullptr;
        app.reset();
        engine::setAudio(std::move(audio_));
        world_.reset();
    }

    virtual bool tutorialsPending() const { return false; }

    // Opens a stage the way the level start does.
    std::shared_ptr<TestStage> open(int stageId, int bonus = 0) {
        G_testStage = LayoutLayer::create<TestStage>(stageId, bonus);
        mainLayer->addChild(G_testStage->createLayer().get());
        app->step();
        return G_testStage;
    }
    // Opens a stage and lets the goal banner close.
    std::shared_ptr<TestStage> openAndSettle(int stageId) {
        auto s = open(stageId);
        app->advance(2.6f);
        return s;
    }
    // Makes `furthest` the furthest unlocked stage.
    void reachStage(int furthest) {
        auto& stages = StageDataPlayer::instance();
        while (stages.getCurentStageId() < furthest) stages.setCurentStageId();
    }
    engine::RecordingAudio& audio() { return static_cast<engine::RecordingAudio&>(engine::audio()); }
    std::string artifactPath(const std::string& name) const { return testArtifactPath(name); }

    std::unique_ptr<engine::HeadlessApp> app;
    ItemsManager* items = nullptr;
    RecordingScreens* screens = nullptr;
    long long now = 1'800'000'000;

private:
    std::optional<GameWorld> world_;
    std::unique_ptr<engine::Audio> audio_;
};
