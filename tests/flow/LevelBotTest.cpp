// The level bot's players: a play is the same for the same seed (a run is
// reproducible on any thread count), and its figures agree with the game's.

#include <gtest/gtest.h>

#include "data/Stage.h"
#include "frame/Constants.h"
#include "testkit/LevelBot.h"

namespace {

const StageTable& table() {
    static const StageTable t = loadStageTableFile(shippedStageTablePath());
    return t;
}

TEST(LevelBot, APlayIsTheSameForTheSameSeedAndDiffersAcrossSeeds) {
    BotSettings quick;  // the strong player's lookahead, small
    quick.strongCandidates = 2;
    quick.strongSamples = 1;
    quick.strongRollout = 1;
    for (BotPolicy policy : {BotPolicy::Random, BotPolicy::Greedy, BotPolicy::Strong}) {
        SCOPED_TRACE(policyName(policy));
        const BotPlay a = playStage(table().at(7), policy, 4, quick), b = playStage(table().at(7), policy, 4, quick);
        EXPECT_EQ(a.won, b.won);
        EXPECT_EQ(a.moves, b.moves);
        EXPECT_EQ(a.passes, b.passes);
        EXPECT_EQ(a.movesLeft, b.movesLeft);
        EXPECT_DOUBLE_EQ(a.goalShare, b.goalShare);
        EXPECT_GT(a.moves, 0);
        EXPECT_GE(a.passes, a.moves) << "every swap played clears at least once";
    }
    int distinct = 0;
    const BotPlay first = playStage(table().at(30), BotPolicy::Random, 1);
    for (unsigned seed = 2; seed <= 4; ++seed) {
        const BotPlay p = playStage(table().at(30), BotPolicy::Random, seed);
        distinct += p.moves != first.moves || p.passes != first.passes || p.goalShare != first.goalShare;
    }
    EXPECT_GT(distinct, 0) << "the seed changes nothing";
}

TEST(LevelBot, AWinMeetsEveryGoalWithMovesToSpareAndALossFallsShort) {
    // Stage 1 is won by the greedy player; stage 100 with its 42 moves cannot
    // be won by random swaps cut off after the first.
    const BotPlay won = playStage(table().at(1), BotPolicy::Greedy, 3);
    ASSERT_TRUE(won.won);
    EXPECT_DOUBLE_EQ(won.goalShare, 1.0);
    EXPECT_GE(won.movesLeft, 0);
    EXPECT_LE(won.moves + won.movesLeft, table().at(1).level.numberOfTurns);

    HeadlessStage s(table().at(100), 3);
    EXPECT_DOUBLE_EQ(goalShare(s), 0.0);
    EXPECT_FALSE(goalsMet(s));
    const auto swaps = rankedSwaps(s);
    ASSERT_FALSE(swaps.empty());
    for (std::size_t i = 1; i < swaps.size(); ++i) EXPECT_GE(swaps[i - 1].second, swaps[i].second) << "best first";
    s.play(swaps.front().first.first, swaps.front().first.second);
    EXPECT_GT(goalShare(s), 0.0);
    EXPECT_LT(goalShare(s), 1.0);
}

// A bomb swapped where it has nothing to blast goes back and spends no move:
// a player that took it would stand still and lose the play. The bomb on 20
// can only go into 21, among flowers and eggs; the one on 50 stands among
// drawn fruit. The level record places no bomb, so both are put in.
TEST(LevelBot, ABombWithNothingToBlastIsNoMove) {
    Stage stage = table().at(7);
    auto& cells = stage.level.boardState;
    for (std::size_t i = 0; i < 64; ++i) cells[i] = i < 8 ? CellCodes{Constants::TERRAIN_EXIT, 0} : CellCodes{0};
    auto put = [&](int cell, int code) { cells[static_cast<std::size_t>(cell - 1)] = {code}; };
    for (int cell : {11, 12, 13, 19, 27, 28, 29}) put(cell, Constants::GOODSTYPE_FLOWERS);
    for (int cell : {21, 22}) put(cell, Constants::chickenEgg);
    for (int cell : {14, 30}) put(cell, Constants::chickenBrokenEgg);
    HeadlessStage s(stage, 6271);
    for (int cell : {20, 50}) s.board.cb_cgArray[cell].item.setColorfulValue(Constants::colorfulFruit);

    bool liveBombOffered = false;
    for (const auto& [swap, worth] : rankedSwaps(s)) {
        EXPECT_NE(swap.first, 20);
        EXPECT_NE(swap.second, 20);
        liveBombOffered |= swap.first == 50 || swap.second == 50;
    }
    EXPECT_TRUE(liveBombOffered);
}

}  // namespace
