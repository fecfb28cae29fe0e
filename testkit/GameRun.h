#pragma once
// The whole game run headless as its binary starts it (startGame), on a
// seeded HeadlessApp with recorded audio, from a save folder of its own. It
// ends as the binary ends: the game's screens go before the director, then
// the stores and the folder.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/headless_app.h"
#include "testkit/GameWorld.h"

namespace engine {
class Audio;
}

class GameRun {
public:
    // `prepareSaves` runs before the game starts, with the stores registered
    // on the empty folder; what it saves is what the game then reads. The
    // platform's folder is the run's own.
    explicit GameRun(std::uint64_t seed = 1, const std::function<void()>& prepareSaves = {},
                     engine::FakePlatform platform = {});
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The player quits and starts the game again: the stores are read back
    // from the folder; the platform's wall clock, date and language go on.
    void restart();

    engine::HeadlessApp& app() { return *app_; }
    const TempFolder& saveFolder() const { return world_.saveFolder(); }

private:
    void start(const engine::FakePlatform& platform);
    void stop();

    std::uint64_t seed_;
    GameWorld world_;
    std::unique_ptr<engine::Audio> oldAudio_;
    std::unique_ptr<engine::HeadlessApp> app_;
};
