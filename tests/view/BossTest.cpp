// On boss stages goal pieces hit the boar, and the turn's damage is shown
// once at the turn end.

#include "ViewFixture.h"

class BossViewTest : public ViewTest {
protected:
    void SetUp() override { SetUpStage(10, "meadrun_boss", {{1, {100, 1000}}, {801, {320, 900}}}); }
};

TEST_F(BossViewTest, GoalPiecesHitTheBoarAndTheTurnTotalShowsOnce) {
    const auto p = centre(30);
    view->AddGainFruitSp(1, p.x, p.y, 3, true);
    view->AddGainFruitSp(3, p.x, p.y, 1, true);  // no goal: pops, no hit
    view->GainFruitAnimation([] {});
    seconds(1.0);
    ASSERT_EQ(port.arrivals.size(), 1u);
    EXPECT_EQ(port.arrivals[0].count, 3);
    EXPECT_EQ(port.hits, 1);
    EXPECT_EQ(view->turnOnceTotalBloodvalue, 6);
    view->subBossBloodAnim();
    view->subBossBloodAnim();  // a turn with no arrival shows nothing
    EXPECT_EQ(port.bossTotals, std::vector<int>{6});
}
