#pragma once
// The game's own start-up run headless in a fresh save folder and drawn on
// the software renderer at the design size, for the map and first-use
// benchmarks.

#include <chrono>
#include <memory>
#include <thread>

#include "engine/audio.h"
#include "engine/headless_app.h"
#include "engine/layout.h"
#include "engine/media_types.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/ScreenProbe.h"
#include "frame/StartUp.h"
#include "screens/GameStartUp.h"
#include "screens/Map.h"
#include "testkit/GameWorld.h"

class MapRun {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::microseconds kFramePeriod{16667};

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
    // As a new process: no image decoded, no layout read yet.
    void resetCold() {
        reset();
        engine::LayoutReader::forgetParsedFiles();
    }
    bool mapShown() const {
        auto map = Map::existing();
        return map && map->layer && map->layer->isRunning();
    }
    // From the entry to the first frame that draws the map.
    bool startToMap() {
        GF_main();
        for (int frame = 0; frame < 60; ++frame) {
            app_->step();
            if (mapShown()) {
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
    // One frame, a step and a draw, then a wait for the rest of its 1/60 s
    // as a window's frame loop paces it: work done ahead on other threads
    // has the time it has in a real run. Returns the frame's own work in ms.
    double pacedFrame() {
        const auto start = Clock::now();
        app_->step();
        draw();
        const auto end = Clock::now();
        std::this_thread::sleep_until(start + kFramePeriod);
        return std::chrono::duration<double, std::milli>(end - start).count();
    }
    engine::HeadlessApp& app() { return *app_; }

private:
    GameWorld world_;
    std::unique_ptr<engine::HeadlessApp> app_;
    std::unique_ptr<engine::Renderer> renderer_;
};
