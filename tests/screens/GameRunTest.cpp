// The game as its binary starts it: a stage left goes back to the game's own
// map, and nothing of a played stage outlives the director at the end.

#include <gtest/gtest.h>

#include <memory>

#include "frame/ScreenProbe.h"
#include "screens/MissionStartLayer.h"
#include "stage/BreakHeartConfirm.h"
#include "stage/PauseLayer.h"
#include "stage/TestStage.h"
#include "testkit/GameRun.h"

namespace {

template <class T>
std::shared_ptr<T> onScreen() {
    for (const auto& l : ScreenProbe::layoutLayers())
        if (auto t = std::dynamic_pointer_cast<T>(l)) return t;
    return nullptr;
}

// From the first start's level start into stage 1.
std::shared_ptr<TestStage> enterStageOne(GameRun& run) {
    run.app().advance(1);
    auto start = onScreen<MissionStartLayer>();
    if (!start) return nullptr;
    start->onPlayClick();
    run.app().advance(3);
    return onScreen<TestStage>();
}

TEST(GameRun, AStageLeftThroughThePauseGoesBackToTheMap) {
    GameRun run;
    auto stage = enterStageOne(run);
    ASSERT_TRUE(stage);
    stage->onStopClick();
    run.app().advance(0.5f);
    auto pause = onScreen<PauseLayer>();
    ASSERT_TRUE(pause);
    pause->onQuitClick();
    run.app().advance(0.5f);
    auto confirm = onScreen<BreakHeartConfirm>();
    ASSERT_TRUE(confirm);
    confirm->onOkClick();
    run.app().advance(1);
    EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"Map"});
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

}  // namespace
