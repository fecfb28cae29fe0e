/*
 * Checks the number rules of play as plain tests without a fixture: stars, percent and score of a
 * stage, the revival price, board list helpers and the praise for a turn. Most tests walk a table
 * of inputs chosen on both sides of a limit, and print the input when a case fails. The settling
 * tests build their stage with stageWith and pass the collected items beside it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frame/CommonUtils.h"

namespace {

// Numbers the kinds from 1 in the order of the amounts, so {10, 10, 0} asks for kinds 1, 2 and 3.
// Collected items in the cases refer to these numbers.
Stage stageWith(std::vector<int> amounts, std::array<int, 3> starlevel = {100, 130, 160}) {
    Stage s;
    s.id = 1;
    s.level.starlevel = starlevel;
    int kind = 1;
    for (int a : amounts) s.level.itemTargets.push_back({kind++, a});
    return s;
}

// The first threshold is inclusive, the other two are exclusive: 100 already earns one star, but
// 130 still gives one and 131 two, 160 still two and 161 three.
TEST(StarRule, GradesPercentsAgainstTheThresholds) {
    const struct {
        int percent;
        int stars;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {101, 1}, {130, 1}, {131, 2}, {160, 2}, {161, 3}, {400, 3}};
    for (const auto& c : cases) EXPECT_EQ(CommonUtils::starsForPercent(c.percent, {100, 130, 160}), c.stars) << c.percent;
}

// All collected amounts are summed and divided by the sum required, then multiplied by 100 and cut
// to an integer. 33 + 33 over 40 is 1.65, so 165 percent, score 16500 and three stars. Multiplying
// before dividing would turn the 56 and 114 below into 57 and 115.
TEST(StarRule, ComputesThePercentQuotientFirstInDoublePrecision) {
    const struct {
        std::vector<int> required;
        std::vector<ItemTarget> got;
        int percent;
        int stars;
    } cases[] = {
        {{23}, {{1, 23}}, 100, 1},
        {{100}, {{1, 57}}, 56, 0},        // 0.57 * 100 falls just below 57
        {{40}, {{1, 46}}, 114, 1},        // 1.15 * 100 falls just below 115
        {{10, 10, 0}, {{1, 5}, {2, 15}}, 100, 1},  // a surplus offsets a shortfall
        {{20, 20}, {{1, 33}, {2, 33}}, 165, 3},
        {{3}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        auto s = CommonUtils::settleStageStarAndScore(stageWith(c.required), c.got);
        EXPECT_EQ(s.percent, c.percent) << c.percent;
        EXPECT_EQ(s.score, c.percent * 100);
        EXPECT_EQ(s.stars, c.stars) << c.percent;
        EXPECT_EQ(s.thresholds, (std::array<int, 3>{100, 130, 160}));
    }
}

// Kind 701 is not among the required kinds, yet its 13 count with the 10 of kind 1.
TEST(StarRule, CollectedMapSumsEveryKindAndNothingRequiredGivesThreeStars) {
    std::map<int, ItemTarget> got{{1, {1, 10}}, {701, {701, 13}}};
    EXPECT_EQ(CommonUtils::settleStageStarAndScore(stageWith({10, 10}), got).percent, 114);  // 23 / 20 = 1.15

    // With nothing required there is no quotient to form. The result is fixed at 100 percent and
    // three stars, although 100 against a first threshold of 100 would grade as one star.
    auto none = CommonUtils::settleStageStarAndScore(stageWith({0, 0}, {100, 110, 120}), std::vector<ItemTarget>{});
    EXPECT_EQ(none.stars, 3);
    EXPECT_EQ(none.percent, 100);
}

// The price is 9 + 3 * n up to n = 4, which gives 21, and stays there. A negative count has no
// price and returns an empty optional.
TEST(RevivalPrice, RisesByThreeUpToTheFourthRevival) {
    const int prices[] = {9, 12, 15, 18, 21, 21, 21};
    for (int n = 0; n < 7; ++n) EXPECT_EQ(CommonUtils::ConsumeGoldsCount(n), prices[n]) << n;
    EXPECT_FALSE(CommonUtils::ConsumeGoldsCount(-1).has_value());
}

// The ceiling must hold below zero too: -7 gives 0 and -8 gives -1. The usual (index + 7) / 8
// would give 0 for -8, as integer division cuts towards zero.
TEST(BoardLists, RowOfIndexIsCeilingOfAnEighth) {
    const struct {
        int index, row;
    } cases[] = {{1, 1}, {8, 1}, {9, 2}, {64, 8}, {65, 9}, {0, 0}, {-3, 0}, {-7, 0}, {-8, -1}, {-9, -1}};
    for (const auto& c : cases) EXPECT_EQ(CommonUtils::getRowWithIndex(c.index), c.row) << c.index;
}

// Positions count from 1 and the first duplicate wins, so 9 in {4, 9, 9} is at 2. An absent value
// or an empty list gives no position.
TEST(BoardLists, FindFirstAndMergeSortedDescending) {
    EXPECT_EQ(CommonUtils::isExistIndexForTable(std::vector<int>{4, 9, 9}, 9), 2);
    EXPECT_FALSE(CommonUtils::isExistIndexForTable(std::vector<int>{}, 9).has_value());
    EXPECT_FALSE(CommonUtils::isExistIndexForTable(std::vector<int>{1, 2}, 3).has_value());

    std::vector<int> target{12, 3};
    // The added values come unsorted and one is already present; the result is in descending order
    // and keeps both 12s.
    CommonUtils::InsertTableSort(target, {7, 12});
    EXPECT_EQ(target, (std::vector<int>{12, 12, 7, 3}));
}

}  // namespace

#include "frame/Constants.h"

namespace {

// Praise starts above 10 units and rises a tier after every five, so 15 is still "Good" and 16 is
// "Excellent". From 26 on there is no upper limit.
TEST(Praise, GoalUnitsOfATurnPickTheTier) {
    const struct {
        int units;
        std::string_view praise;
    } cases[] = {{0, ""}, {10, ""}, {11, "Good"}, {15, "Good"}, {16, "Excellent"}, {20, "Excellent"},
                 {21, "Prefect"}, {25, "Prefect"}, {26, "Amazing"}, {30, "Amazing"}, {300, "Amazing"}};
    for (const auto& c : cases) EXPECT_EQ(Constants::praiseForGoalUnits(c.units), c.praise) << c.units;
}

}  // namespace
