// The map screen on the software renderer at the design size: a frame at
// rest and a frame while the level map scrolls (targets: under 2 ms each),
// and the game's start-up from its first frame to the map drawn (target:
// under 300 ms headless).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/headless_app.h"
#include "engine/media_types.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/ScreenProbe.h"
#include "frame/StartUp.h"
#include "screens/GameStartUp.h"
#include "screens/Map.h"
#include "screens/MapScrollLayer.h"
#include "testkit/GameWorld.h"

namespace {

// A fresh save folder and a headless run of the game's own start-up, drawn
// on the software renderer.
class MapRun {
public:
    MapRun() : world_("mapbench") {
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
        engine::registerMediaNodeTypes();
        app_ = std::make_unique<engine::HeadlessApp>(7);
        app_->platform().directory = world_.saveFolder().slashed();
        reset();
        GF_setStartUpSteps(gameStartUpSteps());
        renderer_ = engine::Renderer::createSoftware(640, 1136);
    }
    ~MapRun() {
        renderer_.reset();
        reset();
        app_.reset();
        GF_setStartUpSteps({});
        engine::setAudio(nullptr);
    }
    void reset() {
        Map::dropInstance();
        if (mainLayer) mainLayer->removeAllChildren(true);
        GameWorld::dropStores();
        GV_Instance = GameInstance{};
        mainLayer = nullptr;
        // Each start decodes its images afresh, as a new process would.
        engine::TextureCache::getInstance().removeAllTextures();
    }
    // From the entry to the first frame that draws the map.
    bool startToMap() {
        GF_main();
        for (int frame = 0; frame < 60; ++frame) {
            app_->step();
            auto map = Map::existing();
            if (map && map->layer && map->layer->isRunning()) {
                draw();
                return true;
            }
        }
        return false;
    }
    // The bare map of a new player, the level start of stage 1 closed.
    bool openBareMap() {
        if (!startToMap()) return false;
        if (auto dialog = ScreenProbe::topDialogLayer()) dialog->removeOwnLayer();
        app_->stepFrames(60);
        return true;
    }
    void draw() {
        renderer_->clear({0, 0, 0, 255});
        app_->director().drawScene(*renderer_);
        renderer_->readPixel(0, 0);  // flushes the queued drawing
    }
    engine::HeadlessApp& app() { return *app_; }

private:
    GameWorld world_;
    std::unique_ptr<engine::HeadlessApp> app_;
    std::unique_ptr<engine::Renderer> renderer_;
};

void BM_MapFrameAtRest(benchmark::State& state) {
    MapRun run;
    if (!run.openBareMap()) {
        state.SkipWithError("the map did not open");
        return;
    }
    for (auto _ : state) {
        run.app().step();
        run.draw();
    }
}
BENCHMARK(BM_MapFrameAtRest)->Unit(benchmark::kMillisecond);

void BM_MapFrameScrolling(benchmark::State& state) {
    MapRun run;
    if (!run.openBareMap()) {
        state.SkipWithError("the map did not open");
        return;
    }
    auto map = Map::existing();
    const float lowest = map->scrollView->minContainerOffset().y;
    float offset = 0, step = -37;
    for (auto _ : state) {
        // Up and down the whole map, a new stretch of scenery every frame or two.
        offset += step;
        if (offset < lowest || offset > 0) step = -step;
        map->scrollView->setContentOffset({0, offset});
        run.app().step();
        run.draw();
    }
}
BENCHMARK(BM_MapFrameScrolling)->Unit(benchmark::kMillisecond);

void BM_StartUpToMapShown(benchmark::State& state) {
    MapRun run;
    for (auto _ : state) {
        if (!run.startToMap()) {
            state.SkipWithError("the map did not open");
            return;
        }
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToMapShown)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
