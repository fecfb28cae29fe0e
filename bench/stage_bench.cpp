// The play screen: building a whole stage (layout, board, presentation,
// display, props bar, goal banner) and one frame of a stage at rest.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "engine/audio.h"
#include "engine/headless_app.h"
#include "engine/sprite_frame.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/LayoutLoader.h"
#include "frame/SaveStore.h"
#include "stage/TestStage.h"
#include "texts/Localizable.h"

namespace {

// A headless engine with the atlases and the stores, saves in a temporary folder.
struct StageBench {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("meadrun-stage-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::HeadlessApp> app;
    std::unique_ptr<ItemsManager> items;
    StageBench() {
        std::filesystem::create_directories(dir);
        setLayoutConsoleLines(false);
        app = std::make_unique<engine::HeadlessApp>(3);
        for (const char* atlas : {"fruit.json", "effect.json", "ui.json", "other1.json"})
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
        GF_setDocPath(dir.string());
        Localizable::select(0);
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
        PlayerData::resetInstance();
        GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
        GV_Instance.playerData = &PlayerData::getInstance();
        items = std::make_unique<ItemsManager>();
        GV_Instance.itemsManager = items.get();
        auto root = engine::Layer::create();
        app->scene()->addChild(root.get());
        mainLayer = root.get();
    }
    ~StageBench() {
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->stepFrames(2);
        mainLayer = nullptr;
        GV_Instance.itemsManager = nullptr;
        GV_Instance.playerData = nullptr;
        GV_Instance.stageDataPlayer = nullptr;
        items.reset();
        app.reset();
        PlayerData::resetInstance();
        std::filesystem::remove_all(dir);
    }
    void open(int id) {
        G_testStage = LayoutLayer::create<TestStage>(id, 0);
        mainLayer->addChild(G_testStage->createLayer().get());
    }
    void close() {
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->step();
    }
};

void BM_StageBuild(benchmark::State& state) {
    StageBench b;
    for (auto _ : state) {
        b.open(static_cast<int>(state.range(0)));
        state.PauseTiming();
        b.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StageBuild)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_StageFrameAtRest(benchmark::State& state) {
    StageBench b;
    b.open(100);
    b.app->advance(3);
    for (auto _ : state) b.app->step();
}
BENCHMARK(BM_StageFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
