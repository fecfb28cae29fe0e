// Goals counted by type, the stage-end test in each mode, hero mode, the
// settlement with its calls, revival, and settling once.

#include <gtest/gtest.h>

#include "FlowRig.h"
#include "GridText.h"
#include "flow/FlowRules.h"

namespace {

RigOptions stageOptions(int stageId, const std::string& mode = "meadrun_classic") {
    RigOptions o;
    o.stageId = stageId;
    o.gameMode = mode;
    // Goal 3 asks for 0 and is therefore inactive, so filling goal 2 alone finishes the stage.
    o.targets = {{2, 10}, {3, 0}};
    return o;
}

// A turn whose last check found nothing: the settled end runs.
void settledEnd(FlowRig& rig) {
    // Puts the board in mid-turn: locked, the round still open and the first clear already past.
    rig.board.lockScreen(true);
    rig.board.cb_turnOnceRound = false;
    rig.board.flagFirstClear = false;
    rig.flow->DropCallbackFunctionByEliminate(false, nothingFound());
}

// Writes the total directly instead of going through itemTargetsStatistics, so the turn's own gain
// count does not change.
void meetGoals(FlowRig& rig) { rig.board.cb_HadGetItemTargets[2].amount = 10; }

TEST(Goals, CountedByTypeOnlyForActiveGoals) {
    FlowRig rig(gridWith({}), stageOptions(12));
    rig.board.cb_turnOnceRound = false;
    // The cases share one rig, so the expected values are running totals: three 2s give 3, codes
    // 8, 3 and 1 add nothing, and one more 2 gives 4.
    struct Case {
        int code, count, orangeAfter, turnAfter;
    } cases[] = {{2, 3, 3, 3}, {8, 1, 3, 3}, {3, 5, 3, 3}, {1, 2, 3, 3}, {2, 1, 4, 4}};
    for (auto c : cases) {
        rig.flow->itemTargetsStatistics(c.code, c.count);
        EXPECT_EQ(rig.board.cb_HadGetItemTargets[2].amount, c.orangeAfter) << c.code;
        EXPECT_EQ(rig.board.cb_turnOnceGainCount, c.turnAfter) << c.code;
        EXPECT_EQ(rig.board.cb_HadGetItemTargets[3].amount, 0);
    }
    rig.board.cb_turnOnceRound = true;  // between turns the turn's count stays
    rig.flow->itemTargetsStatistics(2, 1);
    EXPECT_EQ(rig.board.cb_turnOnceGainCount, 4);
    // The goal's total still grows between turns, from 4 to 5, while the turn's count stays at 4.
    EXPECT_EQ(rig.board.cb_HadGetItemTargets[2].amount, 5);
}

TEST(Goals, BossLifeFollowsTheProportion) {
    RigOptions o = stageOptions(30, "meadrun_boss");
    o.targets = {{1, 46}, {2, 46}};
    FlowRig rig(gridWith({}), o);
    rig.board.cb_HadGetItemTargets[1].amount = 46;
    rig.board.cb_HadGetItemTargets[2].amount = 45;
    // 91 of 92 is 98.9 percent and reads 98. The fraction is dropped, not rounded, so one missing
    // piece cannot finish the boss.
    EXPECT_EQ(rig.flow->proportion(), 98);
    EXPECT_FALSE(rig.flow->checkFinishMission());
    rig.board.cb_HadGetItemTargets[2].amount = 46;
    EXPECT_TRUE(rig.flow->checkFinishMission());
}

TEST(StageEnd, MovesSpentOnStageOneWithGoalsMetWinsAtOnce) {
    FlowRig rig(gridWith({}), stageOptions(1));
    rig.stage.currentStage = 1;
    meetGoals(rig);
    rig.board.cb_remainNumberOfTurns = 0;
    // The clock is not run after this, so every result below has to be there as soon as the call
    // returns.
    settledEnd(rig);
    EXPECT_TRUE(rig.board.getLockScreen());
    EXPECT_EQ(rig.stage.count("finishTips"), 1);
    EXPECT_EQ(rig.stage.count("win"), 1);
    EXPECT_EQ(rig.stage.currentStage, 2);
    EXPECT_EQ(rig.stage.count("moveHead"), 1);
    EXPECT_EQ(rig.stage.hearts, 1);
    EXPECT_EQ(rig.stage.stageNum, 1);
    EXPECT_EQ(rig.view.count("subBossBloodAnim"), 0);  // the turn-end step does not run
    // The fields are read by comparing the tests: the middle one is the stage id, and the last is
    // 1 for a win and 2 for a loss.
    EXPECT_EQ(rig.stage.statistics.back(), "1,1,1");
}

TEST(StageEnd, MovesSpentWithGoalsUnmetLosesWithItsPush) {
    // 20 and 21 sit on either side of the limit where the loss push changes from 11 to 12.
    for (int id : {2, 20, 21}) {
        FlowRig rig(gridWith({}), stageOptions(id));
        rig.stage.currentStage = id;
        rig.board.cb_remainNumberOfTurns = 0;
        settledEnd(rig);
        rig.clock.settle();
        EXPECT_EQ(rig.stage.count("giveUp"), 1) << id;
        EXPECT_EQ(rig.stage.pushes.back(), id <= 20 ? 11 : 12);
        EXPECT_EQ(rig.stage.statistics.back(), "1," + std::to_string(id) + ",2");
        // A loss leaves the player's progress where it was.
        EXPECT_EQ(rig.stage.currentStage, id);
    }
}

TEST(StageEnd, HeroModeWaitsForTheBannerThenBoostsEveryTurnEnd) {
    FlowRig rig(gridWith({{10, "2"}, {30, "2"}}), stageOptions(12));
    meetGoals(rig);
    // Goals are met with moves left in classic mode, which starts hero mode instead of settling
    // the stage.
    settledEnd(rig);
    EXPECT_TRUE(rig.board.cb_isEnterHeroMode);
    EXPECT_EQ(rig.stage.count("heroModeStart"), 1);
    EXPECT_TRUE(rig.board.getLockScreen());  // the turn end waits for the banner
    // Stops the test here if no callback was stored, since the next line calls it.
    ASSERT_TRUE(rig.stage.bannerEnd);
    rig.stage.bannerEnd();
    rig.clock.settle();
    EXPECT_FALSE(rig.board.getLockScreen());
    EXPECT_EQ(rig.view.count("HeroFly"), 2);  // two goal pieces: two flyers

    // Forgets the first two flyers, so the count of 2 below belongs to the second turn end alone.
    // The stage's calls are kept, which shows that the banner does not come again.
    rig.view.calls.clear();
    settledEnd(rig);
    EXPECT_EQ(rig.stage.count("heroModeStart"), 1);
    EXPECT_TRUE(rig.board.getLockScreen());
    rig.clock.settle();
    EXPECT_EQ(rig.view.count("HeroFly"), 2);
    EXPECT_FALSE(rig.board.getLockScreen());
    // Both pieces start at 1 and gain one from a flyer at each of the two turn ends: 2 + 4 = 6.
    EXPECT_EQ(rig.piece(10).cg_count + rig.piece(30).cg_count, 6);
}

TEST(StageEnd, BossBeatenWithMovesLeftSettlesAndStillEndsTheTurn) {
    RigOptions o = stageOptions(30, "meadrun_boss");
    o.moves = 18;
    FlowRig rig(gridWith({}), o);
    // Progress is already past stage 30, so this win is a replay.
    rig.stage.currentStage = 40;
    meetGoals(rig);
    rig.board.cb_remainNumberOfTurns = 9;
    settledEnd(rig);
    EXPECT_EQ(rig.stage.count("heroModeStart"), 0);
    EXPECT_EQ(rig.stage.count("win"), 1);
    // Unlike the win with no moves left on stage 1, the turn-end step runs here and the board is
    // unlocked.
    EXPECT_EQ(rig.view.count("subBossBloodAnim"), 1);
    EXPECT_FALSE(rig.board.getLockScreen());
    // Proportion 100 plus 9/18 x 200 counts 200 against thresholds 10, 50, 90: 3 stars.
    EXPECT_EQ(rig.stage.pushes.back(), 10);
}

TEST(StageEnd, GoalsMetWithMovesLeftByMode) {
    // Collection stages end like classic ones: hero mode, no settlement yet.
    struct Case {
        const char* mode;
        int heroBanners, wins;
    } cases[] = {{"meadrun_classic", 1, 0}, {"meadrun_collection", 1, 0}, {"meadrun_boss", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        FlowRig rig(gridWith({}), stageOptions(30, c.mode));
        // Lets the banner end without the test calling bannerEnd; otherwise the hero mode rows
        // would stay locked and fail the last check.
        rig.stage.autoBanner = true;
        meetGoals(rig);
        settledEnd(rig);
        rig.clock.settle();
        EXPECT_EQ(rig.stage.count("heroModeStart"), c.heroBanners);
        EXPECT_EQ(rig.stage.count("win"), c.wins);
        // Entering hero mode must leave the stage unsettled, because its settlement is still to
        // come.
        EXPECT_EQ(rig.flow->settled, c.wins == 1);
        EXPECT_FALSE(rig.board.getLockScreen());
    }
}

TEST(StageEnd, HeartsAndProgressOnAWin) {
    // Stages 6 and 12 pay 11 hearts when progress ends one past the stage, even if it already
    // stood there (6 with 7). With progress further on (6 with 8), the win pays 1. A first win is
    // not enough by itself: stage 1 above pays 1.
    struct Case {
        int stageId, current, heartsAfter, currentAfter;
    } cases[] = {{6, 6, 11, 7}, {6, 7, 11, 7}, {6, 8, 1, 8}, {5, 9, 1, 9}, {12, 12, 11, 13}};
    for (auto c : cases) {
        FlowRig rig(gridWith({}), stageOptions(c.stageId));
        rig.stage.currentStage = c.current;
        meetGoals(rig);
        rig.flow->loadSettlementGotLayer();
        EXPECT_EQ(rig.stage.hearts, c.heartsAfter) << c.stageId << "/" << c.current;
        EXPECT_EQ(rig.stage.currentStage, c.currentAfter) << c.stageId << "/" << c.current;
        // The head moves only when the win advances progress, so a replay leaves it still.
        EXPECT_EQ(rig.stage.count("moveHead"), c.stageId == c.current ? 1 : 0);
    }
}

// Win codes depend on stage and stars: two stars give 6 at stage 20 but 9 at 21, and no stars give
// no code.
TEST(StageEnd, PushCodes) {
    EXPECT_EQ(flow_rules::winPushCode(20, 2), 6);
    EXPECT_EQ(flow_rules::winPushCode(21, 2), 9);
    EXPECT_EQ(flow_rules::winPushCode(5, 1), 5);
    EXPECT_EQ(flow_rules::winPushCode(100, 3), 10);
    EXPECT_FALSE(flow_rules::winPushCode(5, 0));
    EXPECT_EQ(flow_rules::lossPushCode(20), 11);
    EXPECT_EQ(flow_rules::lossPushCode(21), 12);
    EXPECT_EQ(flow_rules::bossProportion(100, 9, 18), 200);
    // With 0 total moves there is no share of moves left to work out, so the proportion comes back
    // unchanged and nothing is divided by zero.
    EXPECT_EQ(flow_rules::bossProportion(80, 9, 0), 80);
}

TEST(Revival, FiveMovesUnlockedAndTheStageSettlesAgainAfter) {
    FlowRig rig(gridWith({}), stageOptions(12));
    rig.board.cb_remainNumberOfTurns = 0;
    settledEnd(rig);
    rig.clock.settle();
    ASSERT_EQ(rig.stage.count("giveUp"), 1);
    rig.flow->loadSettlementGotLayer();  // a second call settles nothing
    EXPECT_EQ(rig.stage.count("giveUp"), 1);
    for (int n = 1; n <= 2; ++n) {
        // Starting from -1 shows that revival sets the moves to 5; adding 5 would leave 4.
        rig.board.cb_remainNumberOfTurns = -1;
        rig.flow->revivalGameStage();
        EXPECT_EQ(rig.board.cb_remainNumberOfTurns, 5);
        EXPECT_EQ(rig.stage.moves, 5);
        EXPECT_EQ(rig.flow->getRevivalCount(), n);
        EXPECT_FALSE(rig.board.getLockScreen());
        EXPECT_TRUE(rig.board.cb_turnOnceRound);
        rig.board.cb_remainNumberOfTurns = 0;
        settledEnd(rig);
        rig.clock.settle();
        // Revival makes the stage open to settlement again: the first loss counts 1, and the two
        // after revivals make it 2 and 3.
        EXPECT_EQ(rig.stage.count("giveUp"), 1 + n);
    }
}

TEST(Exit, LeavingMidPlaySettlesOnceAsALossWithoutScreens) {
    FlowRig rig(gridWith({}), stageOptions(12));
    // Repeated exits must not repeat the settlement; the single loss push counted below proves it.
    for (int i = 0; i < 3; ++i) rig.board.onLayerExit();
    EXPECT_EQ(rig.stage.count("giveUp"), 0);
    EXPECT_EQ(rig.stage.statistics.back(), "1,12,2");
    // The stage is 12, so the code looked for is 11.
    EXPECT_EQ(std::count(rig.stage.pushes.begin(), rig.stage.pushes.end(), 12 <= 20 ? 11 : 12), 1);
}

TEST(Exit, LeavingAfterTheWinSettlesNothingMore) {
    FlowRig rig(gridWith({}), stageOptions(12));
    rig.stage.currentStage = 12;
    meetGoals(rig);
    rig.flow->loadSettlementGotLayer();
    // Taken after the win was paid, so any second payment on exit would show as a difference.
    const int hearts = rig.stage.hearts;
    rig.board.onLayerExit();
    EXPECT_EQ(rig.stage.hearts, hearts);
    EXPECT_EQ(rig.stage.count("win"), 1);
}

// With the goals met, an exit counts as a win, where the same exit with unmet goals counts as a
// loss. Progress, hearts and statistics are written, but the tips and the win screen are not
// shown.
TEST(Exit, LeavingInHeroModeSettlesTheWinDataOnly) {
    FlowRig rig(gridWith({}), stageOptions(12));
    rig.stage.currentStage = 12;
    meetGoals(rig);
    rig.board.onLayerExit();
    EXPECT_EQ(rig.stage.count("finishTips"), 0);
    EXPECT_EQ(rig.stage.count("win"), 0);
    EXPECT_EQ(rig.stage.currentStage, 13);
    EXPECT_EQ(rig.stage.hearts, 11);
    EXPECT_EQ(rig.stage.statistics.back(), "1,12,1");
}

}  // namespace

namespace {

TEST(HeroBoost, FlyersComeFromTheFarSideAndCapAtTen) {
    // Cells 4 and 28 are in column 4 and get their flyer from the right, at 720; 5 and 64 are in
    // columns 5 and 8 and get it from the left, at -80. The columns split in the middle of the
    // eight.
    struct Case {
        int cell;
        std::string from;
    } cases[] = {{4, "from 720"}, {28, "from 720"}, {5, "from -80"}, {64, "from -80"}};
    for (const auto& c : cases) {
        FlowRig rig(gridWith({{c.cell, "2"}}));
        // Already at the cap: the flyer still comes, but count and badge stay at 10.
        rig.piece(c.cell).cg_count = 10;
        bool done = false;
        rig.flow->logic.createHeroModeaniAndPlayer([&] { done = true; });
        EXPECT_TRUE(rig.board.getLockScreen());
        rig.clock.settle();
        EXPECT_TRUE(done);
        EXPECT_EQ(rig.view.count("HeroFly " + std::to_string(c.cell) + " " + c.from), 1) << c.cell;
        EXPECT_EQ(rig.piece(c.cell).cg_count, 10);
        EXPECT_EQ(rig.view.badges[c.cell], 10);
    }
}

TEST(HeroBoost, ThreeToFiveFlyersAndNoneWithoutGoalPieces) {
    {
        FlowRig rig(gridWith({{10, "2"}, {12, "2"}, {14, "2"}, {26, "2"}, {28, "2"}, {30, "2"}, {42, "2"}}));
        rig.flow->logic.createHeroModeaniAndPlayer([] {});
        rig.clock.settle();
        // Seven goal pieces are on the board, more than may be boosted at once, so the test checks
        // a range and not an exact number.
        EXPECT_GE(rig.view.count("HeroFly"), 3);
        EXPECT_LE(rig.view.count("HeroFly"), 5);
    }
    {
        FlowRig rig(gridWith({}));
        bool done = false;
        rig.flow->logic.createHeroModeaniAndPlayer([&] { done = true; });
        // Checked without running the clock: with nobody to boost, the callback must run inside
        // the call and the board must not be locked, or the turn end waiting on it would hang.
        EXPECT_TRUE(done);
        EXPECT_FALSE(rig.board.getLockScreen());
        EXPECT_EQ(rig.view.count("HeroFly"), 0);
    }
}

TEST(Exit, UnRegisterStopsTheBoardTimersAndEveryArmedCall) {
    for (bool thief : {false, true}) {
        Stage s;
        s.id = 12;
        s.level.boardState = parseGrid(gridWith({}));
        s.level.itemTargets = {{2, 10}};
        s.level.spawnableItems = {{4, 1, 0, {}}, {5, 1, 0, {}}};
        s.level.numberOfTurns = 10;
        if (thief) s.level.stealType = "rabbit";
        FlowRig rig(s, 3);
        // The tips timer is there in both cases; a stage with a stealType adds the thief's.
        EXPECT_EQ(rig.board.timers.pendingCount(), thief ? 2u : 1u);
        // Stands for a delayed call still waiting when the player leaves. The clock later runs 1
        // s, well past 0.38, so a call that survived would fail the test.
        rig.board.timers.performWithDelay(0.38, [&] { ADD_FAILURE() << "fired after the unregister"; });
        rig.flow->ExitChessBoxUnRegister();
        EXPECT_EQ(rig.board.schedulerHandlePreTips, 0);
        EXPECT_EQ(rig.board.schedulerHandleRabbitSteal, 0);
        EXPECT_EQ(rig.board.timers.pendingCount(), 0u);
        rig.clock.advance(1);
    }
}

}  // namespace
