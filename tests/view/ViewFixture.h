/*
 * Builds a board and its animation layer on a headless engine, steps them frame by frame and
 * records what the layer reports to the stage. SetUpStage wires the parts together, and frames()
 * moves both the test's own time and the engine. The recording port reads that time through a
 * pointer, so each arrival carries the end time of the frame it happened in. TearDown takes the
 * parts down in the reverse of the order in which they were built, because they hold raw pointers
 * to one another.
 */
#pragma once
// A headless engine with the game's atlases, a board of a shipped stage on
// the engine's clock, and the animation layer over it on the running scene,
// reporting to a recording play screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/FlowClock.h"
#include "board/FruitChessBox.h"
#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/headless_app.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "engine/sprite_frame.h"
#include "flow/EngineFlowTime.h"
#include "frame/LayoutLoader.h"
#include "frame/SaveStore.h"
#include "testkit/GameWorld.h"
#include "view/ChessBoxAnimLayer.h"

// Draws from engine::random(), so board choices come out of the same sequence as anything else
// that uses the engine's generator. The bounds are passed on unchanged.
struct SeededRandom : FlowRandom {
    int uniform(int lo, int hi) override { return static_cast<int>(engine::random().nextInt(lo, hi)); }
};

struct RecordingStagePort : ChessBoxStagePort {
    struct Arrival {
        int type, count;
        double at;
    };
    std::vector<Arrival> arrivals;
    std::vector<int> bossTotals;
    int hits = 0, shovels = 0, wands = 0;
    // Must point at the test's time before the first arrival, since both target updates
    // dereference it without a check.
    double* now = nullptr;
    void UpdateItemTargetCount(int type, int count) override { arrivals.push_back({type, count, *now}); }
    // Returns twice the count, so a count of 3 is recorded as 3 but answered with 6. A total
    // derived from the answer can thus be told apart from the plain count.
    int updateItemTargetForBoss(int type, int count) override {
        arrivals.push_back({type, count, *now});
        return 2 * count;
    }
    void WildBoarHittedAnim() override { ++hits; }
    void WildBoarSubBloodAnim(int total) override { bossTotals.push_back(total); }
    void shovelAnimCallback() override { ++shovels; }
    void MagicFruitCallback() override { ++wands; }
    engine::Node* topLayer() override { return nullptr; }
};

class ViewTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override { SetUpStage(10, "meadrun_classic", {{1, {100, 1000}}, {2, {200, 1000}}}); }

    // Order matters: the engine app exists before the clock takes its scheduler, and the view has
    // its layer, data, listener and port before the board's initUI receives it.
    void SetUpStage(int stageId, const std::string& mode, std::vector<TargetItemPos> targets) {
        world_.emplace("view");
        app = std::make_unique<engine::HeadlessApp>(3);
        loadStartUpAtlases();
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
        layoutControllers().clear();
        clock = std::make_unique<EngineFlowClock>(engine::Director::getInstance().getScheduler());
        board = std::make_unique<FruitChessBox>();
        view = std::make_unique<ChessBoxAnimLayer>();
        auto stage = StageDataPlayer::instance().stageInfoForId(stageId);
        // A failed assertion returns from this function, which keeps the dereference below from
        // running on an empty result.
        ASSERT_TRUE(stage);
        BoardInitArgs args;
        args.stageId = stageId;
        args.NumberOfTurns = 20;
        args.stageInfo = *stage;
        args.clock = clock.get();
        args.random = &random;
        board->initData(args);
        view->createLayer();
        view->initData(std::move(targets), mode);
        view->setCallBackListener(board.get());
        port.now = &now;
        view->setStageProperty(&port);
        board->initUI({640, 1136}, view.get());
        app->scene()->addChild(view->boardSpriteLayer(), 1);
        app->scene()->addChild(view->getLayer(), 2);
        view->setTargetItemPos();
    }

    // The view goes before the board it reports to, the board before its clock, and the clock
    // before the app whose scheduler it uses. Resetting an empty pointer is harmless, so this also
    // works after a setup that stopped halfway.
    void TearDown() override {
        view.reset();
        board.reset();
        clock.reset();
        app.reset();
        world_.reset();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += kFrame;  // what happens inside a step happens at its end
            app->step(kFrame);
        }
    }
    // Rounds up to whole frames: 0.01 s is 0.6 of a frame and runs one. The small subtraction
    // keeps a quotient such as 30.0000000001 from costing an extra frame.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s / kFrame - 1e-6))); }

    engine::Point centre(int cell) const { return board->getXYWithIndex(cell); }

    std::unique_ptr<engine::HeadlessApp> app;
    std::unique_ptr<EngineFlowClock> clock;
    SeededRandom random;
    std::unique_ptr<FruitChessBox> board;
    std::unique_ptr<ChessBoxAnimLayer> view;
    RecordingStagePort port;
    double now = 0;

private:
    std::optional<GameWorld> world_;
};
