// The game as its binary starts it: a stage left goes back to the game's own
// map, and nothing of a played stage, or of the map, outlives the run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "data/GemsCallback.h"
#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "frame/ScreenProbe.h"
#include "screens/FruitGameGotLayer.h"
#include "screens/Map.h"
#include "screens/MapScrollLayer.h"
#include "screens/MissionStartLayer.h"
#include "stage/BreakHeartConfirm.h"
#include "stage/PauseLayer.h"
#include "stage/TestStage.h"
#include "testkit/GamePlayerTouches.h"
#include "testkit/GameRun.h"
#include "testkit/GameWorld.h"
#include "testkit/HeadlessFlow.h"
#include "testkit/OnScreen.h"

namespace {

// From the first start's level start into stage 1.
std::shared_ptr<TestStage> enterStageOne(GameRun& run) {
    run.app().advance(1);
    auto start = onScreen<MissionStartLayer>();
    if (!start) return nullptr;
    start->onPlayClick();
    run.app().advance(3);
    return onScreen<TestStage>();
}

// Plays the stage on screen to its win screen, as a player would.
std::shared_ptr<FruitGameGotLayer> winTheStage(GameRun& run, TestStage& stage) {
    for (int i = 0; i < 600; ++i) {
        if (auto win = onScreen<FruitGameGotLayer>()) return win;
        if (const auto touch = touchTowardTheWin(stage)) touchOnScreen(run.app(), *touch);
        run.app().advance(0.5f);
    }
    return nullptr;
}

// A swap that clears goal pieces, and `seconds` of its turn. The turn's
// effect line stays with the shared animation manager after it ends.
bool swapForGoals(GameRun& run, TestStage& stage, float seconds) {
    auto move = goalSwap(*stage.fruitChessBox, openGoals(stage), false);
    if (!move) return false;
    dragOnScreen(run.app(), cellOnScreen(stage, move->first), cellOnScreen(stage, move->second));
    run.app().advance(seconds);
    return true;
}

// Pause, quit, and confirm the lost heart.
bool leaveThroughThePause(GameRun& run, TestStage& stage) {
    stage.onStopClick();
    run.app().advance(0.5f);
    auto pause = onScreen<PauseLayer>();
    if (!pause) return false;
    pause->onQuitClick();
    run.app().advance(0.5f);
    auto confirm = onScreen<BreakHeartConfirm>();
    if (!confirm) return false;
    confirm->onOkClick();
    run.app().advance(1);
    return true;
}

TEST(GameRun, AStageLeftThroughThePauseGoesBackToTheMap) {
    GameRun run;
    auto stage = enterStageOne(run);
    ASSERT_TRUE(stage);
    ASSERT_TRUE(leaveThroughThePause(run, *stage));
    EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"Map"});
}

// A lost display makes Xlib end the process by exit() from inside a frame,
// with no endGame: what the game keeps for the run must not be torn down by
// the static destruction after the shared objects it uses have gone.
TEST(GameRunDeathTest, AnExitFromInsideTheRunTearsDownNothingOutOfOrder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Moment {
        const char* name;
        std::function<bool(GameRun&, TestStage&)> reach;
    };
    const Moment moments[] = {
        {"mid-turn on the play screen", [](GameRun& run, TestStage& stage) { return swapForGoals(run, stage, 0.2f); }},
        {"on the map after a played stage was left",
         [](GameRun& run, TestStage& stage) { return swapForGoals(run, stage, 4) && leaveThroughThePause(run, stage); }},
        {"on the win screen, the map off the screen with the new star badge",
         [](GameRun& run, TestStage& stage) { return winTheStage(run, stage) != nullptr; }},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        EXPECT_EXIT(
            {
                GameRun run(1, saveEveryTutorialFinished);
                // Not held here: exit() leaves what this frame holds alone.
                TestStage* stage = enterStageOne(run).get();
                if (!stage || !moment.reach(run, *stage)) std::exit(2);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(GameRun, ThePlayScreenGoesBeforeTheDirector) {
    std::weak_ptr<TestStage> played;
    {
        GameRun run;
        played = enterStageOne(run);
        ASSERT_FALSE(played.expired());
    }
    // Its timers ran on the director's scheduler: had it outlived the
    // director, its clock would have unscheduled them on freed memory.
    EXPECT_TRUE(played.expired());
}

// A win puts the stage's star badge on the map while the map is off the
// screen; a run that ends there lets the badge go with the map.
TEST(GameRun, WhatTheMapGotOffTheScreenGoesWithItAtTheEnd) {
    std::weak_ptr<LayoutLayer> badge;
    {
        GameRun run;
        auto stage = enterStageOne(run);
        ASSERT_TRUE(stage);
        ASSERT_TRUE(winTheStage(run, *stage));
        engine::Node* levels = Map::existing()->mapScrollObj->buttonBaseLayer;
        badge = LayoutLayer::ownerOf(levels->getChildByTag(MapScrollLayer::kStarBadgeTag + 1));
        ASSERT_FALSE(badge.expired());
    }
    EXPECT_TRUE(badge.expired());
}

// The game closed while the win's banner stands, before its win screen,
// keeps the win it had settled.
TEST(GameRun, AGameClosedInTheWinsBannerKeepsTheWin) {
    GameRun run;
    auto stage = enterStageOne(run);
    ASSERT_TRUE(stage);
    endStageWon(*stage, 0);
    run.app().advance(0.5f);
    ASSERT_FALSE(onScreen<FruitGameGotLayer>());
    stage.reset();
    run.restart();
    EXPECT_EQ(StageDataPlayer::instance().getCurentStageId(), 2);
}

// A store may report a purchase on its own thread just before the game
// closes, with no frame left to grant it on: it is granted as the game ends.
TEST(GameRun, AGemPurchaseReportedAfterTheLastFrameIsGrantedAsTheGameEnds) {
    GameRun run;
    run.app().advance(1);
    const long long gems = PlayerData::getInstance().getGolds();
    std::thread([] { GF_CallbackGems(105, "tx-at-exit"); }).join();
    run.restart();
    EXPECT_EQ(PlayerData::getInstance().getGolds(), gems + 105);
}

}  // namespace
