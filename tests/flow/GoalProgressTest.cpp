// The level bot's reckoning of goals: what a clear does for them must be what
// the flow then does, and the work left must credit the steps already taken
// toward every kind of goal.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "data/Stage.h"
#include "frame/Constants.h"
#include "testkit/EvenHandedness.h"
#include "testkit/GoalProgress.h"
#include "testkit/HeadlessFlow.h"

namespace {

const StageTable& table() {
    static const StageTable t = loadStageTableFile(shippedStageTablePath());
    return t;
}

// Flower and pail statuses by cell.
std::map<int, int> standing(const FruitChessBox& b, int code) {
    std::map<int, int> out;
    for (int cell = 1; cell <= 64; ++cell)
        if (b.cb_cgArray[cell].item.cg_value == code) out[cell] = b.cb_cgArray[cell].item.getGoodsAnimStatus();
    return out;
}

int changed(const std::map<int, int>& before, const FruitChessBox& after, int code) {
    int n = 0;
    for (const auto& [cell, status] : before) {
        const auto& piece = after.cb_cgArray[cell].item;
        n += piece.cg_value != code || piece.getGoodsAnimStatus() != status;
    }
    return n;
}

// Every clearing swap of the opening boards, forecast, then played up to the
// end of its first pass's data step: the goal units gathered, the flowers and
// pails stepped and the eggs advanced must be the forecast ones. The stages
// cover each kind of goal and ground: flowers, eggs, a dinosaur nest, pails,
// dirty pieces, lawn, dirt, ice, bosses.
TEST(GoalProgress, TheForecastOfAClearIsWhatItsPassDoes) {
    int swaps = 0;
    ClearOutcome seen;  // what the swaps forecast between them
    for (int id : {10, 12, 27, 32, 38, 58, 71, 74, 100, 110, 132, 158}) {
        for (unsigned seed : {3u, 8u}) {
            const Stage& stage = table().at(id);
            HeadlessStage probe(stage, seed);
            std::vector<std::tuple<int, int, ClearOutcome>> forecasts;
            forEachClearingSwap(probe.board, [&](int a, int b, const MatchCheckResult* clear) {
                if (clear) forecasts.emplace_back(a, b, clearOutcome(probe.board, *clear, a, b));
            });
            for (const auto& [a, b, forecast] : forecasts) {
                SCOPED_TRACE("stage " + std::to_string(id) + " seed " + std::to_string(seed) + " swap " +
                             std::to_string(a) + "-" + std::to_string(b));
                HeadlessStage s(stage, seed);
                std::map<int, int> before;
                for (const auto& t : stage.level.goals()) before[t.type] = gathered(s.board, t.type);
                const auto flowers = standing(s.board, Constants::GOODSTYPE_FLOWERS);
                const auto pails = standing(s.board, Constants::GOODSTYPE_PAIL);
                std::map<int, bool> iced;
                for (int cell = 1; cell <= 64; ++cell) iced[cell] = s.board.cb_cgArray[cell].isIced();

                dragPiece(s.board, a, b);
                for (int frame = 0; frame < 600 && s.ports.passes == 0; ++frame) s.clock.advance(1.0 / 60);
                ASSERT_EQ(s.ports.passes, 1);
                ++swaps;
                seen.flowerHits += forecast.flowerHits;
                seen.pailHits += forecast.pailHits;
                seen.chicks.hatches += forecast.chicks.hatches;
                seen.dinosaurs.steps += forecast.dinosaurs.steps;
                seen.soiledGoalPieces += forecast.soiledGoalPieces;
                seen.dirtyCleared += forecast.dirtyCleared;

                for (const auto& [type, got] : before) {
                    const int units = gathered(s.board, type) - got;
                    if (isCleanFruitCode(type)) {
                        const auto it = forecast.pieces.find(type);
                        EXPECT_EQ(units, it == forecast.pieces.end() ? 0 : it->second) << "kind " << type;
                    }
                    if (type == Constants::chicken) {
                        EXPECT_EQ(units, forecast.chicks.hatches);
                    }
                    if (type == Constants::dinosaur) {
                        EXPECT_EQ(units, forecast.dinosaurs.hatches);
                    }
                }
                if (before.count(Constants::GOODSTYPE_FLOWERS)) {
                    EXPECT_EQ(changed(flowers, s.board, Constants::GOODSTYPE_FLOWERS), forecast.flowerHits);
                }
                EXPECT_EQ(changed(pails, s.board, Constants::GOODSTYPE_PAIL), forecast.pailHits);
                int eggSteps = 0;
                for (int cell : s.flow->logic.tmpEliminateFriuteArray.eggListIndex) eggSteps += !iced[cell];
                EXPECT_EQ(eggSteps, forecast.chicks.steps + forecast.dinosaurs.steps);
            }
        }
    }
    EXPECT_GT(swaps, 200);
    EXPECT_GT(seen.flowerHits, 0);
    EXPECT_GT(seen.pailHits, 0);
    EXPECT_GT(seen.chicks.hatches, 0);
    EXPECT_GT(seen.dinosaurs.steps, 0);
    EXPECT_GT(seen.soiledGoalPieces, 0);
    EXPECT_GT(seen.dirtyCleared, 0);
}

// A stage of one flower, one chick, blueberries from a pail and two fruit
// kinds, its board otherwise drawn: the work left as the steps come in.
TEST(GoalProgress, TheWorkLeftCreditsEveryStepTakenTowardAGoal) {
    Stage stage = table().at(2);  // a full board
    stage.level.gameMode = "meadrun_collection";
    stage.level.itemTargets = {{Constants::GOODSTYPE_FLOWERS, 1}, {Constants::chicken, 1}, {6, 10}, {1, 10}, {2, 10}};
    stage.level.boardState[20] = {Constants::GOODSTYPE_FLOWERS};
    stage.level.boardState[44] = {Constants::GOODSTYPE_PAIL};
    stage.level.spawnableItems = {{1, 100, 0, {}}, {2, 100, 0, {}}, {3, 100, 0, {}}, {4, 100, 0, {}}, {6, 100, 0, {}}};
    HeadlessStage s(stage, 2);
    auto& cells = s.board.cb_cgArray;
    const double flower = goal_worth::kStep * goal_worth::kFlowerSteps;
    const double chick = goal_worth::kStep * goal_worth::kChickSteps;
    const double untouched = flower + chick + 10 + 10 + 10;

    struct Case {
        const char* what;
        std::function<void()> step;
        double work;
    } cases[] = {
        {"nothing done", [] {}, untouched},
        {"the flower half open", [&] { cells[21].item.setGoodsAnimStatus(SEMI_BUD_STATUS); }, untouched - 3},
        {"the flower in bloom", [&] { cells[21].item.setGoodsAnimStatus(BLOOM_STATUS); }, untouched - 6},
        {"two cracked eggs", [&] { cells[57].item.setValue(Constants::chickenBrokenEgg), cells[58].item.setValue(Constants::chickenBrokenEgg); },
         untouched - 6 - 6},
        {"the pail filled twice", [&] { cells[45].item.setGoodsAnimStatus(MIDDLEWATER_STATUS), cells[45].item.setGoodsAnimStatus(HIGHWATER_STATUS); },
         untouched - 12 - 6},
        {"four apples and the flower gathered", [&] {
             s.board.cb_HadGetItemTargets[1] = {.amount = 4, .type = 1};
             s.board.cb_HadGetItemTargets[Constants::GOODSTYPE_FLOWERS] = {.amount = 1, .type = Constants::GOODSTYPE_FLOWERS};
         }, untouched - 12 - 6 - 4 - 3},
        {"apples past their goal count for nothing more", [&] { s.board.cb_HadGetItemTargets[1] = {.amount = 25, .type = 1}; },
         (chick - 6) + (10 - 6) + 10},
    };
    for (const Case& c : cases) {
        c.step();
        EXPECT_DOUBLE_EQ(workLeft(s.board), c.work) << c.what;
    }
}

// What a clear is worth: never more of a goal than it still misses, except
// on a boss stage, whose goals are one pool of health.
TEST(GoalProgress, AClearIsWorthNoMoreThanAGoalStillMisses) {
    Stage regular = table().at(16), boss = table().at(24);
    ASSERT_EQ(boss.level.gameMode, Constants::FarmBossMode);
    regular.level.itemTargets = {{2, 25}, {5, 20}};
    boss.level.itemTargets = {{2, 20}, {4, 20}, {5, 20}};
    ClearOutcome clear;
    clear.pieces = {{2, 6}, {4, 3}};  // radishes and strawberries
    struct Case {
        const char* what;
        const Stage& stage;
        std::map<int, int> got;
        double pieces;
    } cases[] = {
        {"strawberries are no goal", regular, {}, 6},
        {"three radishes missing", regular, {{2, 22}}, 3},
        {"the radishes are in", regular, {{2, 25}}, 0},
        {"a boss: radishes past their amount still hurt it", boss, {{2, 20}}, 9},
        {"a boss with three points of health left", boss, {{2, 40}, {4, 17}}, 3},
    };
    for (const Case& c : cases) {
        HeadlessStage s(c.stage, 1);
        for (const auto& [type, amount] : c.got) s.board.cb_HadGetItemTargets[type] = {.amount = amount, .type = type};
        EXPECT_DOUBLE_EQ(clearWorth(s.board, clear).pieces, c.pieces) << c.what;
    }
}

// The even-handedness verdict: a kind is undervalued only when the greedy
// player trails on its stages by more than the tolerance and the noise.
TEST(GoalProgress, AKindIsUndervaluedOnlyWhenTheGreedyTrailsBeyondTheNoise) {
    struct Case {
        const char* what;
        std::vector<StageRates> rates;
        bool below;
    } cases[] = {
        {"level", {{1, 0.6, 0.6}, {2, 0.4, 0.4}, {3, 0.9, 0.9}}, false},
        {"ahead", {{1, 0.8, 0.6}, {2, 0.5, 0.4}, {3, 0.95, 0.9}}, false},
        {"behind on every stage", {{1, 0.5, 0.6}, {2, 0.3, 0.4}, {3, 0.8, 0.9}, {4, 0.6, 0.65}}, true},
        {"a point behind", {{1, 0.59, 0.6}, {2, 0.39, 0.4}, {3, 0.89, 0.9}}, false},
        {"behind on one stage, ahead on the others", {{1, 0.2, 0.8}, {2, 0.7, 0.5}, {3, 0.9, 0.7}}, false},
    };
    for (const Case& c : cases) {
        const KindVerdict v = judgeKind(GoalKind::Flowers, c.rates);
        EXPECT_EQ(v.systematicallyBelow(), c.below) << c.what << ": gap " << v.gap << " error " << v.gapError;
    }
    const KindVerdict v = judgeKind(GoalKind::Eggs, {{1, 0.5, 0.7}, {2, 0.9, 0.6}});
    EXPECT_EQ(v.stages, 2);
    EXPECT_DOUBLE_EQ(v.greedy, 0.7);
    EXPECT_DOUBLE_EQ(v.first, 0.65);
    EXPECT_EQ(v.behind, 1);
    EXPECT_EQ(v.ahead, 1);
}

}  // namespace
