#pragma once
// A stage played headless through the real play screen, for benchmarks and
// probes: a game world, a headless engine with the start-up atlases and
// recording audio, the stores registered, and a root layer as mainLayer.

#include <cstdint>
#include <memory>
#include <string_view>

#include "testkit/GameWorld.h"

namespace engine {
class HeadlessApp;
}

class StageWorld {
public:
    StageWorld(std::string_view label, std::uint64_t seed);
    // Takes the screens down first, while the engine still runs.
    ~StageWorld();
    StageWorld(const StageWorld&) = delete;
    StageWorld& operator=(const StageWorld&) = delete;

    engine::HeadlessApp& app() { return *app_; }
    // Opens the stage on mainLayer the way the level start does.
    void open(int stageId);
    // Takes every screen off mainLayer and lets a frame pass.
    void close();

private:
    GameWorld world_;
    std::unique_ptr<engine::HeadlessApp> app_;
};
