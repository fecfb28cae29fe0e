#pragma once
// A headless run of the engine for tests and tools: a fresh Director with a
// running scene, a FakePlatform, a seeded random source and a virtual clock
// that only moves when stepped. Touches are given in design units.

#include <cstdint>
#include <memory>

#include "engine/director.h"
#include "engine/platform.h"

namespace engine {

class HeadlessApp {
public:
    static constexpr float kFrame = 1.0f / 60;

    explicit HeadlessApp(std::uint64_t seed = 1);
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    Scene* scene() const;
    FakePlatform& platform() { return *platform_; }
    Director& director() { return Director::getInstance(); }

    void step(float dt = kFrame);
    void stepFrames(int frames, float dt = kFrame);
    // Steps whole frames of `dt` until `seconds` have passed (the last may be shorter).
    void advance(float seconds, float dt = kFrame);

    // Queue a touch phase; it is dispatched by the next step.
    void touchDown(const Vec2& p, int id = 0);
    void touchMove(const Vec2& p, int id = 0);
    void touchUp(const Vec2& p, int id = 0);
    void touchCancel(const Vec2& p, int id = 0);
    // Down, one frame, up, one frame.
    void tap(const Vec2& p, int id = 0);

private:
    std::shared_ptr<FakePlatform> platform_;
};

}  // namespace engine
