// One frame of the busiest clearing pass: a five and a cross in one move on a
// full board, with the bursts, flashes, leaves, count labels, flights and
// star particles of the pass running; update and draw on the software
// renderer. Target: under 3 ms per frame on one core.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/FlowClock.h"
#include "board/FruitChessBox.h"
#include "data/StageDataPlayer.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/headless_app.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"
#include "engine/sprite_frame.h"
#include "frame/LayoutLoader.h"
#include "testkit/GameWorld.h"
#include "view/ChessBoxAnimLayer.h"
#include "view/ParticleAnimationPlayer.h"

namespace {

// Replays one heavy clearing pass over and over and times each frame's update and draw. Setting up
// joins a board, its view and three star systems in one scene, with the board's timers running on
// the engine's scheduler. startPass() then builds a timeline and a list of gained pieces and gives
// the timeline to the view, whose completion callback launches the flights. A frame counter
// started by that callback tells the benchmark when to begin the next pass.
class SchedulerClock : public FlowClock {
public:
    Handle performWithDelay(double s, std::function<void()> fn) override {
        return engine::Director::getInstance().getScheduler().scheduleOnce(std::move(fn), static_cast<float>(s));
    }
    Handle schedule(double s, std::function<void()> fn) override {
        // The scheduler passes a float to its callback, which the board's argument-free function
        // has no use for, so the wrapper drops it.
        return engine::Director::getInstance().getScheduler().schedule([fn](float) { fn(); }, static_cast<float>(s));
    }
    void unschedule(Handle h) override { engine::Director::getInstance().getScheduler().unschedule(h); }
};

struct Dice : FlowRandom {
    int uniform(int lo, int hi) override { return static_cast<int>(engine::random().nextInt(lo, hi)); }
};

class BusyPass {
public:
    BusyPass() : app_(5), renderer_(engine::Renderer::createSoftware(640, 1136)) {
        setLayoutConsoleLines(false);
        loadStartUpAtlases();
        ok_ = engine::SpriteFrameCache::getInstance().hasSpriteFrame("fruit_type_1.png");
        // Leaves the board and view without their data, so a caller must check ok() before
        // starting a pass or stepping.
        if (!ok_) return;
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
        auto stage = StageDataPlayer::instance().stageInfoForId(10);
        BoardInitArgs args;
        args.stageId = 10;
        args.NumberOfTurns = 20;
        args.stageInfo = *stage;
        args.clock = &clock_;
        args.random = &dice_;
        board_.initData(args);
        view_.createLayer();
        view_.initData({{1, {100, 1000}}, {2, {220, 1000}}, {3, {340, 1000}}, {4, {460, 1000}}}, "meadrun_classic");
        view_.setCallBackListener(&board_);
        board_.initUI({640, 1136}, &view_);
        app_.scene()->addChild(view_.boardSpriteLayer(), 1);
        app_.scene()->addChild(view_.getLayer(), 2);
        view_.setTargetItemPos();
        (void)TopEffectPool::getInstance();
        for (int i = 0; i < 3; ++i) {
            stars_[i] = ParticleAnimationPlayer::instance().CreateParticleAnimation({"StarAnim", {160.0f + 160 * i, 400}});
            app_.scene()->addChild(stars_[i].get(), 3);
        }
    }
    bool ok() const { return ok_; }

    // A five in row 4 and a cross through cell 45, then the hand-over flies
    // 20 pieces and pops the rest of the cleared cells.
    void startPass() {
        EffectTimeLine line;
        // Places an entry at its cell's position as the board computes it, so effects and board
        // share one set of coordinates.
        auto add = [&](EffectStep& step, EffectEntry::Kind kind, int cell, std::string timeline, bool reports, int target = 0) {
            EffectEntry e;
            e.kind = kind;
            e.cell = cell;
            e.target = target;
            e.timeline = std::move(timeline);
            e.reports = reports;
            const auto p = board_.getXYWithIndex(cell);
            e.x = p.x;
            e.y = p.y;
            e.z = 2;
            step.entries.push_back(std::move(e));
        };
        // Each step is filled before the next is requested, so no reference is used after the line
        // grows. Every waiting step below has exactly one reporting entry, and the advancing steps
        // have none.
        auto& five = line.waitingStep();
        add(five, EffectEntry::Kind::Combo, 28, "shizixiaochu4", true);
        for (int c = 26; c <= 30; ++c) add(five, EffectEntry::Kind::Flash, c, "shanguang", false);
        auto& leaves = line.waitingStep();
        for (int i = 0; i < 6; ++i) add(leaves, EffectEntry::Kind::Leaf, 28, "", i == 0, 9 + i * 7);
        auto& landings = line.waitingStep();
        // The flashes land on the cells the leaves were aimed at: 9, 16, 23, 30, 37 and 44.
        for (int i = 0; i < 6; ++i) add(landings, EffectEntry::Kind::Flash, 9 + i * 7, "shizishanguang", i == 0);
        auto& cross = line.advancing();
        // The arms are the row 41 to 48 without its centre 45, and cells of the column through it,
        // eight apart. The suffix runs from 1 to 6: cell 41 gives 1 + 5 = 6.
        for (int c : {41, 42, 43, 44, 46, 47, 48, 5, 13, 21, 53, 61})
            add(cross, EffectEntry::Kind::Flash, c, "shizishanguang_qiu_" + std::to_string(1 + c % 6), false);
        auto& burst = line.waitingStep();
        add(burst, EffectEntry::Kind::Combo, 45, "shizixiaochu", true);
        for (int c : {37, 45, 53, 44, 46}) add(burst, EffectEntry::Kind::Flash, c, "shanguang", false);
        auto& labels = line.advancing();
        add(labels, EffectEntry::Kind::CountLabel, 28, "disappear", false);
        add(labels, EffectEntry::Kind::CountLabel, 45, "disappear", false);
        view_.clearTabFruitList();
        for (int i = 0; i < 30; ++i) {
            const int cell = 64 - i;
            const auto p = board_.getXYWithIndex(cell);
            // Cells run from 64 down to 35. The first 20, down to 45, cycle through types 1 to 4,
            // which have target positions from the constructor; the last ten are type 5, which has
            // none.
            view_.AddGainFruitSp(i < 20 ? 1 + i % 4 : 5, p.x, p.y, 1, i % 5 == 0);
        }
        // Set before the line is played, so that a callback's 0 can't be overwritten by this -1.
        handedOver_ = -1;
        view_.playTimeLine(line, [this] {
            handedOver_ = 0;
            view_.GainFruitAnimation([] {});
        });
        for (auto& s : stars_) s->resetSystem();
    }
    void update() {
        app_.step();
        // The callback can run inside the step above, in which case this same update already
        // raises the count from 0 to 1.
        if (handedOver_ >= 0) ++handedOver_;
    }
    // Frames since the line handed over to the flights; -1 while it runs.
    int sinceHandOver() const { return handedOver_; }
    void draw() {
        renderer_->clear({0, 0, 0, 255});
        app_.director().drawScene(*renderer_);
        // Reading a pixel back makes the queued drawing happen within the timed frame.
        renderer_->readPixel(0, 0);
    }

private:
    engine::HeadlessApp app_;
    std::unique_ptr<engine::Renderer> renderer_;
    // The clock and the dice stand before the board, which is given pointers to both, so they are
    // destroyed after it.
    SchedulerClock clock_;
    Dice dice_;
    FruitChessBox board_;
    ChessBoxAnimLayer view_;
    engine::RefPtr<engine::ParticleSystem> stars_[3];
    bool ok_ = false;
    // Starting at 0 rather than -1 lets the count run before any pass: 45 frames are drawn at rest
    // and the 46th iteration starts the first pass.
    int handedOver_ = 0;
};

void BM_BusiestPassFrame(benchmark::State& state) {
    BusyPass pass;
    if (!pass.ok()) {
        state.SkipWithError("the atlases are missing; build meadrun_assets first");
        return;
    }
    std::int64_t passes = 0;
    for (auto _ : state) {
        // The next pass starts while the last one's pieces are still flying.
        if (pass.sinceHandOver() >= 45) {
            state.PauseTiming();
            pass.startPass();
            ++passes;
            state.ResumeTiming();
        }
        pass.update();
        pass.draw();
    }
    state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_BusiestPassFrame)->Unit(benchmark::kMillisecond);

}  // namespace
