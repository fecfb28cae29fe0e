// The bubble and mole bonus game: choice, tick, taps, winnings, end and exit.

#include <gtest/gtest.h>

#include "FlowRig.h"
#include "GridText.h"
#include "flow/FlowRules.h"

namespace {

RigOptions stage(int id) {
    RigOptions o;
    o.stageId = id;
    return o;
}

// Moves spent with the goals met: the settled end starts the bonus game.
void endWithGoalsMet(FlowRig& rig, int draw) {
    rig.board.cb_HadGetItemTargets[2].amount = 10;
    rig.board.cb_remainNumberOfTurns = 0;
    rig.random.script.push_back(draw);
    rig.board.flagFirstClear = false;
    rig.flow->DropCallbackFunctionByEliminate(false, nothingFound());
}

void alwaysDraw(FlowRig& rig, int v, int n = 400) {
    for (int i = 0; i < n; ++i) rig.random.script.push_back(v);
}

TEST(BonusGame, ChoiceByStageAndDraw) {
    {
        FlowRig rig(gridWith({}), stage(2));
        endWithGoalsMet(rig, 1);
        EXPECT_FALSE(rig.board.touchPigAct);
        EXPECT_EQ(rig.stage.count("finishTips"), 1);
    }
    {
        FlowRig rig(gridWith({}), stage(3));
        endWithGoalsMet(rig, 39);
        EXPECT_TRUE(rig.board.touchPigAct);
        EXPECT_FALSE(rig.board.paopaoAry);  // the mole game
    }
    {
        FlowRig rig(gridWith({}), stage(3));
        endWithGoalsMet(rig, 40);
        EXPECT_TRUE(rig.board.touchPigAct);
        EXPECT_TRUE(rig.board.paopaoAry);  // the bubble game
    }
    {
        FlowRig rig(gridWith({}), stage(3));  // goals not met: no game, a loss
        rig.board.cb_remainNumberOfTurns = 0;
        rig.random.script.push_back(40);
        rig.flow->DropCallbackFunctionByEliminate(false, nothingFound());
        EXPECT_FALSE(rig.board.touchPigAct);
        EXPECT_EQ(rig.stage.count("giveUp"), 1);
    }
}

TEST(BonusGame, BubbleTickEvery038sUntilTheEndAt6s) {
    FlowRig rig(gridWith({}), stage(5));
    rig.random.script = {40};
    alwaysDraw(rig, 100);  // one coin bubble per tick
    endWithGoalsMet(rig, 40);
    rig.clock.advance(5.99);
    EXPECT_EQ(rig.view.count("bubble coin"), 16);
    EXPECT_TRUE(rig.board.touchPigAct);
    rig.clock.advance(0.02);
    EXPECT_FALSE(rig.board.touchPigAct);
    EXPECT_EQ(rig.stage.count("finishTips"), 1);
    EXPECT_FALSE(rig.board.paopaoAry);
    rig.clock.advance(2);
    EXPECT_EQ(rig.view.count("bubble"), 16);
    EXPECT_TRUE(rig.flow->bonusNodes.empty());
    EXPECT_EQ(std::count(rig.stage.pushes.begin(), rig.stage.pushes.end(), 4), 1);
}

TEST(BonusGame, TapsWinCoinsOrOneGemAndTheLastBubbleTakesTheTap) {
    FlowRig rig(gridWith({}), stage(5));
    rig.random.script = {40, 100, 100};  // game choice, one bubble, a coin bubble
    endWithGoalsMet(rig, 40);
    rig.random.script = {100, 100, 100, 1};  // next tick: one coin bubble; ...
    rig.clock.advance(0.4);
    ASSERT_EQ(rig.board.paopaoAry->size(), 2u);
    for (auto& [id, box] : std::map<int, engine::Rect>{{1, {0, 0, 200, 200}}, {2, {50, 50, 200, 200}}})
        rig.view.bubbleBoxes[id] = box;
    rig.random.script = {10};  // coins draw: 5
    rig.board.onTouchBegan(100, 100);
    EXPECT_EQ(rig.board.clickMoney, 5);
    EXPECT_FALSE((*rig.board.paopaoAry)[1]->state());
    EXPECT_TRUE((*rig.board.paopaoAry)[0]->state());
    rig.board.onTouchBegan(100, 100);  // now the older bubble
    EXPECT_FALSE((*rig.board.paopaoAry)[0]->state());
    rig.clock.advance(6);
    EXPECT_EQ(rig.stage.beans, rig.board.clickMoney);
    EXPECT_EQ(rig.stage.count("addBeans " + std::to_string(rig.board.clickMoney)), 1);
}

TEST(BonusGame, CoinsPerTap) {
    struct Case {
        int draw, coins;
    } cases[] = {{1, 1}, {2, 1}, {3, 3}, {6, 3}, {7, 5}, {10, 5}};
    for (auto c : cases) EXPECT_EQ(flow_rules::coinsForDraw(c.draw), c.coins) << c.draw;
    EXPECT_TRUE(flow_rules::isGemDraw(4));
    EXPECT_FALSE(flow_rules::isGemDraw(5));
}

TEST(BonusGame, MoleCanBeHitOnlyWhileEating) {
    FlowRig rig(gridWith({}), stage(5));
    rig.random.script = {39, 20, 1};  // mole game; first mole on cell 20, a gem mole
    endWithGoalsMet(rig, 39);
    ASSERT_TRUE(rig.board.cb_cgArray[20].cg_pig);
    EXPECT_FALSE(rig.piece(20).cg_Sprite->isVisible());
    const auto p = rig.board.getXYWithIndex(20);
    rig.board.onTouchBegan(p.x, p.y);
    EXPECT_EQ(rig.board.clickGems, 1);
    EXPECT_EQ(rig.board.clickMoney, 0);
    rig.board.onTouchBegan(p.x, p.y);  // the mole is already hit
    EXPECT_EQ(rig.board.clickGems, 1);
    rig.clock.advance(0.6);
    EXPECT_TRUE(rig.piece(20).cg_Sprite->isVisible());  // the stunned mole gives the piece back
    rig.clock.advance(9);
    EXPECT_EQ(rig.stage.golds, 1);
    EXPECT_EQ(rig.stage.count("finishTips"), 1);
}

TEST(BonusGame, LeavingMidGameCreditsAndSettlesOnce) {
    FlowRig rig(gridWith({}), stage(5));
    endWithGoalsMet(rig, 40);
    rig.board.clickMoney = 7;
    rig.board.clickGems = 1;
    for (int i = 0; i < 3; ++i) rig.board.onLayerExit();
    EXPECT_EQ(rig.stage.beans, 7);
    EXPECT_EQ(rig.stage.golds, 1);
    EXPECT_EQ(rig.stage.hearts, 1);
    EXPECT_EQ(rig.stage.count("finishTips"), 0);  // data only: no banner from a leaving board
    EXPECT_FALSE(rig.board.paopaoAry);
    rig.clock.advance(10);  // the end step never runs after the exit
    EXPECT_EQ(rig.stage.beans, 7);
    EXPECT_EQ(rig.stage.hearts, 1);
}

TEST(BonusGame, WinningNothingStillCreditsZeroAndSettlesTheWin) {
    FlowRig rig(gridWith({}), stage(5));
    endWithGoalsMet(rig, 40);
    rig.clock.advance(7);
    EXPECT_EQ(rig.stage.count("addBeans 0"), 1);
    EXPECT_EQ(rig.stage.count("addGolds 0"), 1);
    EXPECT_EQ(rig.stage.count("win"), 1);
    rig.board.onLayerExit();
    EXPECT_EQ(rig.stage.count("addBeans 0"), 1);
}

}  // namespace
