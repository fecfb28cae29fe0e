// One frame of the engine: update (touch, timers, actions, layout
// sequences, particles) and draw on the software renderer at the design
// size, with 64 sprites, 100 running actions, 5 running layout sequences
// and 300 particles. Target: under 2 ms per frame. The Tinted variant draws
// the same scene with every sprite coloured and half transparent and the
// particles tinted, the slowest blending path.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/actions.h"
#include "engine/headless_app.h"
#include "engine/layout.h"
#include "engine/media_types.h"
#include "engine/particles.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace {

using namespace engine;

// The sprites take at most two actions each, so kActions can't be reached above twice kSprites.
// Now 36 sprites with two and 28 with one make 100.
constexpr int kSprites = 64;
constexpr int kActions = 100;
constexpr int kSequences = 5;
constexpr int kParticleSystems = 3;
constexpr int kParticlesEach = 100;

// A layout whose one sequence keeps moving, scaling and fading its root for
// far longer than any benchmark runs.
const char* kLayout = R"({"root": {"type": "Sprite", "frame": "fruit_type_3.png", "keyframes": {"idle": {
    "position": [{"time": 0, "value": [100, 100]}, {"time": 10000, "value": [500, 900]}],
    "scale": [{"time": 0, "value": 1}, {"time": 10000, "value": 2}],
    "opacity": [{"time": 0, "value": 255}, {"time": 10000, "value": 0}]}}},
    "sequences": [{"name": "idle", "duration": 10000}], "autoPlay": 0})";

// The constructor builds and warms up the whole scene, so the benchmarks time only update and
// draw. Check ok() before anything else: without the atlas the constructor returns early, the
// scene stays empty and systems_ holds null pointers, which particles() would follow.
class FrameScene {
public:
    explicit FrameScene(bool tinted = false) : app_(7), renderer_(Renderer::createSoftware(640, 1136)) {
        // Has to come before the layouts are read below, since their root is a Sprite node.
        registerMediaNodeTypes();
        auto& frames = SpriteFrameCache::getInstance();
        ok_ = frames.addSpriteFramesWithFile("fruit.json") && frames.hasSpriteFrame("fruit_type_1.png");
        if (!ok_) return;
        int actions = 0;
        for (int i = 0; i < kSprites; ++i) {
            auto s = Sprite::createWithSpriteFrameName("fruit_type_" + std::to_string(1 + i % 6) + ".png");
            // Eight to a row, 80 apart: sprite 9 is in column 1 of row 1, at (120, 280), and the
            // last one is at (600, 760), within the 640 by 1136 target.
            s->setPosition(40 + 80 * (i % 8), 200 + 80 * (i / 8));
            if (tinted) {
                // The green value runs from 60 to 249 for sprite 63. It fits a byte up to sprite
                // 65, and from sprite 66 on the cast would wrap.
                s->setColor({255, static_cast<std::uint8_t>(60 + 3 * i), 120});
                s->setOpacity(128);
            }
            app_.scene()->addChild(s.get());
            // Two actions on the first 36 sprites, one on the rest: 100 in all.
            const int mine = i < kActions - kSprites ? 2 : 1;
            // The bound on actions keeps the total at kActions even if the split per sprite is
            // changed.
            for (int k = 0; k < mine && actions < kActions; ++k, ++actions) {
                // The first action moves up and back by the same amount, so the sprite doesn't
                // drift off the screen in a long run; the second only turns it.
                if (k == 0)
                    s->runAction(RepeatForever::create(
                        Sequence::create({MoveBy::create(0.5f, {0, 20}), MoveBy::create(0.5f, {0, -20})})));
                else
                    s->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
            }
        }
        for (int i = 0; i < kSequences; ++i) {
            docs_[i] = LayoutReader().readString(kLayout, "bench layout");
            app_.scene()->addChild(docs_[i].root.get());
            docs_[i].animationManagers.back().manager->runAnimationsForSequenceNamed("idle");
        }
        for (int i = 0; i < kParticleSystems; ++i) {
            ParticleDescription d;
            d.maxParticles = kParticlesEach;
            d.life = 1;
            // 200 a second, each living 1 s, would make 200 at once, twice maxParticles, so the
            // cap of 100 is what sets the count.
            d.emissionRate = kParticlesEach * 2.0f;  // always full
            d.angleVar = 180;
            d.speed = 120;
            d.startSize = 16;
            d.endSize = 4;
            d.startSpinVar = 180;
            // Systems 0 and 2 are additive and system 1 is not, so both ways of blending are in
            // the frame.
            d.additive = i % 2 == 0;
            if (tinted) d.startColor = d.endColor = {1.f, 0.6f, 0.2f, 0.7f};
            d.texture = "fruit_type_" + std::to_string(i + 1) + ".png";
            auto p = ParticleSystem::createWithDescription(d);
            p->setPosition(160 + 160 * i, 900);
            app_.scene()->addChild(p.get());
            systems_[i] = p;
        }
        // At 60 steps a second this is 1.5 s, longer than a particle's life, so the timed frames
        // see particles of all ages and not the first burst.
        for (int i = 0; i < 90; ++i) app_.step();  // fill the particle systems
    }
    bool ok() const { return ok_; }
    void update() { app_.step(); }
    void draw() {
        renderer_->clear({0, 0, 0, 255});
        app_.director().drawScene(*renderer_);
        renderer_->readPixel(0, 0);  // flushes the queued drawing
    }
    std::size_t particles() const {
        std::size_t n = 0;
        for (const auto& s : systems_) n += s->getParticleCount();
        return n;
    }
    std::size_t actions() { return app_.director().getActionManager().getNumberOfRunningActions(); }

private:
    // Members are destroyed from the last to the first, so the particle systems, the documents and
    // the renderer go before the app. Keep app_ at the top.
    HeadlessApp app_;
    std::unique_ptr<Renderer> renderer_;
    LayoutDocument docs_[kSequences];
    RefPtr<ParticleSystem> systems_[kParticleSystems];
    bool ok_ = false;
};

// Call it after the timed loop. A particle count below 300 shows that the scene was not at full
// load.
void report(benchmark::State& state, FrameScene& scene) {
    state.counters["particles"] = static_cast<double>(scene.particles());
    state.counters["actions"] = static_cast<double>(scene.actions());
}

void BM_EngineFrame(benchmark::State& state) {
    FrameScene scene;
    if (!scene.ok()) {
        // The return matters as much as the error: report() would otherwise read the particle
        // systems that were never made.
        state.SkipWithError("the fruit atlas is missing; build meadrun_assets first");
        return;
    }
    for (auto _ : state) {
        scene.update();
        scene.draw();
    }
    report(state, scene);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

// The tint goes to the 64 grid sprites and the particles; the five layout sprites stay as they
// are. The rest matches BM_EngineFrame, so the gap between the two is the cost of the colouring.
void BM_EngineFrameTinted(benchmark::State& state) {
    FrameScene scene(true);
    if (!scene.ok()) {
        state.SkipWithError("the fruit atlas is missing; build meadrun_assets first");
        return;
    }
    for (auto _ : state) {
        scene.update();
        scene.draw();
    }
    report(state, scene);
}
BENCHMARK(BM_EngineFrameTinted)->Unit(benchmark::kMillisecond);

void BM_EngineFrameUpdateOnly(benchmark::State& state) {
    FrameScene scene;
    if (!scene.ok()) {
        state.SkipWithError("the fruit atlas is missing; build meadrun_assets first");
        return;
    }
    for (auto _ : state) scene.update();
    report(state, scene);
}
BENCHMARK(BM_EngineFrameUpdateOnly)->Unit(benchmark::kMillisecond);

void BM_EngineFrameDrawOnly(benchmark::State& state) {
    FrameScene scene;
    if (!scene.ok()) {
        state.SkipWithError("the fruit atlas is missing; build meadrun_assets first");
        return;
    }
    // Nothing steps the scene here, so each iteration draws the same frame, the one the warm-up
    // ended on.
    for (auto _ : state) scene.draw();
    report(state, scene);
}
BENCHMARK(BM_EngineFrameDrawOnly)->Unit(benchmark::kMillisecond);

}  // namespace
