// A real stage drawn by our software rasteriser at the design size: at rest
// (stage 10 after its opening) and through moves and their cascades.
// Target: under 1.5 ms a frame.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "FirstSwap.h"
#include "board/FruitChessBox.h"
#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "engine/audio.h"
#include "engine/headless_app.h"
#include "engine/renderer.h"
#include "engine/sprite_frame.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/LayoutLoader.h"
#include "frame/SaveStore.h"
#include "stage/TestStage.h"
#include "texts/Localizable.h"

namespace {

struct DrawnStage {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("meadrun-stage-draw-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::HeadlessApp> app;
    std::unique_ptr<ItemsManager> items;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createSoftware(640, 1136);
    int stage;

    explicit DrawnStage(int id) : stage(id) {
        std::filesystem::create_directories(dir);
        setLayoutConsoleLines(false);
        app = std::make_unique<engine::HeadlessApp>(1);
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
        open();
    }
    ~DrawnStage() {
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->stepFrames(2);
        mainLayer = nullptr;
        GV_Instance = GameInstance{};
        items.reset();
        app.reset();
        PlayerData::resetInstance();
        std::filesystem::remove_all(dir);
    }
    void open() {
        if (mainLayer->getChildrenCount()) mainLayer->removeAllChildren(true);
        G_testStage = LayoutLayer::create<TestStage>(stage, 0);
        mainLayer->addChild(G_testStage->createLayer().get());
        app->advance(4);
    }
    FruitChessBox& board() { return *G_testStage->fruitChessBox; }
    void frame() {
        app->step();
        renderer->clear({0, 0, 0, 255});
        app->director().drawScene(*renderer);
        renderer->readPixel(0, 0);  // flushes SDL's queue
    }
    bool settled() { return !board().getLockScreen(); }
    // Starts a move; false when none is left (the stage opens again).
    bool move() {
        if (board().cb_remainNumberOfTurns <= 1) return false;
        auto swap = findFirstSwap(board());
        if (!swap) return false;
        const auto pa = board().getXYWithIndex(swap->first), pb = board().getXYWithIndex(swap->second);
        board().touchBegan(1, pa.x, pa.y);
        board().touchMoved(1, pb.x, pb.y);
        board().touchEnded(1);
        return true;
    }
};

void BM_StageFrameDrawnAtRest(benchmark::State& state) {
    DrawnStage s(10);
    for (auto _ : state) s.frame();
    state.counters["draws"] = benchmark::Counter(static_cast<double>(s.renderer->getDrawCount()),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StageFrameDrawnAtRest)->Unit(benchmark::kMillisecond);

void BM_StageFrameDrawnInCascades(benchmark::State& state) {
    DrawnStage s(10);
    std::int64_t moves = 0, idle = 0;
    for (auto _ : state) {
        if (s.settled() && ++idle > 2) {
            state.PauseTiming();
            if (!s.move()) s.open();
            else ++moves;
            idle = 0;
            state.ResumeTiming();
        }
        s.frame();
    }
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["draws"] = benchmark::Counter(static_cast<double>(s.renderer->getDrawCount()),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StageFrameDrawnInCascades)->Unit(benchmark::kMillisecond);

}  // namespace
