#pragma once
// A headless engine with the game's atlases, a fresh save folder, the
// stores registered, recorded audio and bridge calls, a settable wall clock,
// and helpers to open a stage on mainLayer and drive it with touches.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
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
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("meadrun-stage-" + std::to_string(::getpid()) + "-" +
                                            info->test_suite_name() + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        app = std::make_unique<engine::HeadlessApp>(7);
        for (const char* atlas : {"fruit.json", "effect.json", "ui.json", "other1.json"})
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
        GF_setDocPath(dir_.string());
        DataClock::setNow([this] { return now; });
        Localizable::select(0);
        audio_ = engine::setAudio(std::make_unique<engine::RecordingAudio>());
        ShareKitManger::getInstance().setBackend(nullptr);
        ShareKitManger::getInstance().setRecording(true);
        ShareKitManger::getInstance().clearRecordedCalls();
        PlayerData::resetInstance();
        TaskDataPlayer::resetInstance();
        StageDataPlayer::dropInstance();
        layoutControllers().clear();
        items = std::make_unique<ItemsManager>();
        GV_Instance.itemsManager = items.get();
        GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
        GV_Instance.playerData = &PlayerData::getInstance();
        // Tutorials stand only where a test asks for them.
        if (!tutorialsPending()) {
            Value done = Value::table();
            for (const auto& [stage, entry] : TeachInfo()) done.set(stage, stage);
            SaveSlot::write("TeachData", "TeachData", done);
        }
        TeachDataPlayer::resetInstance();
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
        GV_Instance.itemsManager = nullptr;
        GV_Instance.stageDataPlayer = nullptr;
        GV_Instance.playerData = nullptr;
        items.reset();
        app.reset();
        engine::setAudio(std::move(audio_));
        PlayerData::resetInstance();
        TaskDataPlayer::resetInstance();
        StageDataPlayer::dropInstance();
        TeachDataPlayer::resetInstance();
        ShareKitManger::getInstance().setRecording(false);
        DataClock::setNow({});
        std::filesystem::remove_all(dir_);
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
    std::string artifactPath(const std::string& name) const {
        const char* dir = std::getenv("MEADRUN_TEST_ARTIFACTS");
        std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(base);
        return (base / name).string();
    }

    std::unique_ptr<engine::HeadlessApp> app;
    std::unique_ptr<ItemsManager> items;
    RecordingScreens* screens = nullptr;
    long long now = 1'800'000'000;

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Audio> audio_;
};
