/*
 * Checks the StageRules functions by plain calls, with no stage built and nothing shared between
 * tests, so they can run in any order. The whole percent from goalPercent goes on to starsFor and
 * barPercent in one test and to bossHealth, then bossPoseFor, in another. A change to its rounding
 * therefore moves the expected values of both.
 */
#include <gtest/gtest.h>

#include "stage/StageRules.h"

using namespace StageRules;

TEST(StageGeometry, CellsNeighboursAndBorders) {
    struct Case {
        int index;
        ColumnRow xy;
        std::vector<int> udlr;
        std::vector<int> border;
    };
    // Cells count from 1 at the top left and rows count upwards, so 28 is column 27 % 8 + 1 = 4,
    // row 8 - 27 / 8 = 5. The offsets 8, -8, -1, 1 are split, in that order, between neighbours on
    // the board and border sides.
    const Case cases[] = {
        {1, {1, 8}, {8, 1}, {-8, -1}},
        {8, {8, 8}, {8, -1}, {-8, 1}},
        {28, {4, 5}, {8, -8, -1, 1}, {}},
        {57, {1, 1}, {-8, 1}, {8, -1}},
        {64, {8, 1}, {-8, -1}, {8, 1}},
        {16, {8, 7}, {8, -8, -1}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(getXYByIndex(c.index).column, c.xy.column);
        EXPECT_EQ(getXYByIndex(c.index).row, c.xy.row);
        EXPECT_EQ(getUdlr(c.index), c.udlr);
        EXPECT_EQ(getBorder(c.index).list(), c.border);
        EXPECT_EQ(getBorder(c.index).flag, !c.border.empty());
    }
}

// Level 100: goals total 128, thresholds 100, 130, 160.
TEST(StageMission, PercentStarsAndBarFollowTheWorkedExample) {
    const std::array<int, 3> s{100, 130, 160};
    struct Case {
        int units, percent, stars, bar;
    };
    // The first star comes at 100 itself, the other two only above 130 and 160. The bar gives 50
    // to the first threshold and 25 to each later band, cut to a whole number: 129 is 50 + 29 * 25
    // / 30 = 74.
    const Case cases[] = {{64, 50, 0, 25},    {127, 99, 0, 49},   {128, 100, 1, 50}, {166, 129, 1, 74},
                          {167, 130, 1, 75},  {200, 156, 2, 96},  {205, 160, 2, 100}, {207, 161, 3, 100},
                          {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const int p = goalPercent(c.units, 128);
        EXPECT_EQ(p, c.percent);
        EXPECT_EQ(starsFor(p, s), c.stars);
        EXPECT_EQ(barPercent(p, s), c.bar);
    }
    // The division comes first: 29 of 100 is 28 in floating point.
    EXPECT_EQ(goalPercent(29, 100), 28);
}

TEST(StageMission, GuardedDivisions) {
    EXPECT_EQ(goalPercent(5, 0), 0);
    // Bands of zero width count as reached.
    EXPECT_EQ(barPercent(0, {0, 0, 0}), 50);
    // A percent equal to the threshold stays at the band's start, and one above it takes the whole
    // 25 of an empty band.
    EXPECT_EQ(barPercent(100, {100, 100, 130}), 50);
    EXPECT_EQ(barPercent(101, {100, 100, 130}), 75);
    EXPECT_EQ(barPercent(130, {100, 130, 130}), 75);
    EXPECT_EQ(barPercent(131, {100, 130, 130}), 100);
    EXPECT_FLOAT_EQ(coolDownPercent(10, 0), 100);
    EXPECT_NEAR(coolDownPercent(3600, 43200), 91.67, 0.01);
    EXPECT_FLOAT_EQ(coolDownPercent(43200, 43200), 0);
}

// Level 10 (boss): goals total 92.
TEST(StageBoss, HealthAndPoseFollowTheWorkedExample) {
    struct Case {
        int units, health;
        const char* pose;
    };
    // Health is 100 less the whole goal percent and stops at 0 when 95 units overshoot. 29 units
    // are 31 percent, health 69; one more unit gives 68 and the next pose.
    const Case cases[] = {{1, 99, "boss_1"},  {29, 69, "boss_1"}, {30, 68, "boss_2"}, {60, 35, "boss_2"},
                          {61, 34, "boss_3"}, {92, 0, "boss_3"},  {95, 0, "boss_3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const int h = bossHealth(goalPercent(c.units, 92));
        EXPECT_EQ(h, c.health);
        EXPECT_STREQ(bossPoseFor(h), c.pose);
    }
}

TEST(StageProps, LockRule) {
    struct Case {
        int unlock, furthest, stage;
        bool locked;
    };
    // While the furthest stage is being played, a slot opens one stage early: at stage 3, unlock 4
    // is open and 5 is not.
    const Case cases[] = {
        {3, 2, 2, false}, {4, 2, 2, true}, {5, 2, 2, true}, {6, 2, 2, true},   // first play of stage 2
        {3, 2, 1, true},                                                        // replaying stage 1
        {3, 3, 3, false}, {4, 3, 3, false}, {5, 3, 3, true}, {6, 3, 3, true},  // stage 3
        {3, 5, 5, false}, {4, 5, 5, false}, {5, 5, 5, false}, {6, 5, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unlock << " " << c.furthest << " " << c.stage);
        EXPECT_EQ(isSlotLocked(c.unlock, c.furthest, c.stage), c.locked);
    }
}

TEST(StageProps, FifthPropChoice) {
    auto items = [](std::initializer_list<int> types) {
        std::vector<SpawnableItem> v;
        for (int t : types) v.push_back({t, 1, 0, std::nullopt});
        return v;
    };
    // The flag alone gives 102; without it the list decides, and -1 means no prop is chosen.
    EXPECT_EQ(chooseLastPropsType(true, items({702})), 102);
    EXPECT_EQ(chooseLastPropsType(false, items({702, 1})), 206);
    EXPECT_EQ(chooseLastPropsType(false, items({712})), 206);
    EXPECT_EQ(chooseLastPropsType(false, items({702, 9})), 102);  // dirty wins whatever the order
    EXPECT_EQ(chooseLastPropsType(false, items({703, 713, 714})), -1);
    EXPECT_EQ(chooseLastPropsType(false, items({1, 2, 3})), -1);
}

TEST(StageBanner, GoalRowIsCentred) {
    const auto three = goalRowPositions(3, 480, 160);
    ASSERT_EQ(three.size(), 3u);
    // Neighbours are 180 apart around the middle, 480 / 2 = 240, and y is half of 160.
    EXPECT_FLOAT_EQ(three[0].x, 60);
    EXPECT_FLOAT_EQ(three[1].x, 240);
    EXPECT_FLOAT_EQ(three[2].x, 420);
    EXPECT_FLOAT_EQ(three[0].y, 80);
    const auto one = goalRowPositions(1, 480, 160);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].x, 240);
    EXPECT_TRUE(goalRowPositions(0, 480, 160).empty());
}

TEST(StageRulesFit, LabelScaleStaysWithinItsWidth) {
    struct Case {
        float base, width, max, scale;
    };
    // 84 / 200 = 0.42 is below the base and wins; at width 140 the two are equal.
    const Case cases[] = {
        {0.6f, 100, 84, 0.6f},   // fits at its base
        {0.6f, 140, 84, 0.6f},   // exactly the width
        {0.6f, 200, 84, 0.42f},  // shrinks to the width
        {0.68f, 0, 84, 0.68f},   // an empty label keeps the base
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(fitScale(c.base, c.width, c.max), c.scale) << c.width;
}
