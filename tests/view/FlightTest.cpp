// Collected pieces fly to their goals one after another, the others pop,
// and the refill starts after the pass's wait; every copy goes back once.

#include "ViewFixture.h"

#include "view/FruitFactoryPlayer.h"

namespace {

struct FlightCase {
    const char* name;
    int goals;      // apples: kind 1 is a goal
    int others;     // grapes: no goal
    double refill;  // seconds after the hand-over
};

}  // namespace

// Goal pieces start 0.06 s apart and fly for 0.38 s. The refill does not wait for the last
// landing: with five goals that is 0.38 + 4 x 0.06 = 0.62 s, while the refill starts at 0.6 s.
TEST_F(ViewTest, FlightsLeaveInTurnAndTheRefillWaitsForThePass) {
    const FlightCase cases[] = {
        {"three goal pieces", 3, 0, 0.3},
        {"five of twelve", 5, 7, 0.6},
        {"nine pieces", 2, 7, 0.3},
        {"fifteen pops", 0, 15, 0.9},
        {"a full board", 20, 44, 3.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port.arrivals.clear();
        view->clearTabFruitList();
        // The factory is shared between tests, so its counts are compared with those at the start.
        // A copy is either taken from the idle ones or newly made; if each goes back once, the
        // idle count grows by exactly the number made.
        const std::size_t idleApples = FruitFactoryPlayer::instance().idleCount(1);
        const std::size_t idleGrapes = FruitFactoryPlayer::instance().idleCount(3);
        const std::size_t madeBefore = FruitFactoryPlayer::instance().madeCount();
        for (int i = 0; i < c.goals + c.others; ++i) {
            // Pieces are placed backwards from cell 64, so the full board of 20 + 44 reaches cell
            // 1.
            const auto p = centre(64 - i);
            view->AddGainFruitSp(i < c.goals ? 1 : 3, p.x, p.y, 1, false);
        }
        const double start = now;
        double refillAt = -1;
        view->GainFruitAnimation([&] { refillAt = now; });
        // Leaves time for the refill and for the last flight: a full board runs for 3.6 + 0.5 +
        // 1.2 = 5.3 s.
        seconds(c.refill + 0.5 + 0.06 * c.goals);
        EXPECT_NEAR(refillAt - start, c.refill, 1.5 * kFrame);
        ASSERT_EQ(port.arrivals.size(), static_cast<std::size_t>(c.goals));
        for (int k = 0; k < c.goals; ++k)
            EXPECT_NEAR(port.arrivals[k].at - start, 0.38 + 0.06 * k, 2.5 * kFrame) << "flight " << k + 1;
        const std::size_t made = FruitFactoryPlayer::instance().madeCount() - madeBefore;
        EXPECT_EQ(FruitFactoryPlayer::instance().idleCount(1) + FruitFactoryPlayer::instance().idleCount(3),
                  idleApples + idleGrapes + made);
    }
}

// In cart mode a piece's column sets its start, not its place in the list. One column takes 1.3 x
// 80 / 768, about 0.135 s, so column 2 arrives at about 0.65 s and column 7 at 1.33 s, just after
// the refill at 1.3 s.
TEST_F(ViewTest, CartPiecesLeaveColumnByColumnAndTheNextPassIsNormal) {
    const int row = 57;  // bottom row, columns 1..8 are cells 57..64
    view->setChessAnimModeStatus("chessbox_StageProperty");
    for (int column : {2, 7}) {
        const auto p = centre(row + column - 1);
        view->AddGainFruitSp(1, p.x, p.y, 1, true);
    }
    const double start = now;
    double refillAt = -1;
    view->GainFruitAnimation([&] { refillAt = now; });
    seconds(2.0);
    const double perColumn = 1.3 * 80 / 768;
    ASSERT_EQ(port.arrivals.size(), 2u);
    EXPECT_NEAR(port.arrivals[0].at - start, 2 * perColumn + 0.38, 2.5 * kFrame);
    EXPECT_NEAR(port.arrivals[1].at - start, 7 * perColumn + 0.38, 2.5 * kFrame);
    EXPECT_NEAR(refillAt - start, 1.3, 1.5 * kFrame);
    // The cart mode lasts for one pass. The next piece lies in column 8 and would arrive more than
    // a second later if the column delay still applied.
    EXPECT_EQ(view->GainFruitMode, "chessbox_normal");

    view->clearTabFruitList();
    port.arrivals.clear();
    const auto p = centre(64);
    view->AddGainFruitSp(1, p.x, p.y, 1, false);
    const double second = now;
    view->GainFruitAnimation([] {});
    seconds(1.0);
    ASSERT_EQ(port.arrivals.size(), 1u);
    EXPECT_NEAR(port.arrivals[0].at - second, 0.38, 2.5 * kFrame);
}

// Of the accepted values only 12 gets a factory copy in itemObj; 999 and the hatched animals 704
// and 715 do without one. The ignored values must not even leave an empty entry.
TEST_F(ViewTest, ValuesWithoutACopyPathAreIgnoredAndAnimalsUseSprites) {
    const auto p = centre(20);
    for (int v : {0, 13, 702, 1234}) view->AddGainFruitSp(v, p.x, p.y, 1, false);
    EXPECT_TRUE(view->tabFruitList.empty());
    for (int v : {12, 999, 704, 715}) view->AddGainFruitSp(v, p.x, p.y, 1, false);
    ASSERT_EQ(view->tabFruitList.size(), 4u);
    EXPECT_TRUE(view->tabFruitList[0].itemObj);
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(view->tabFruitList[i].itemObj);
    EXPECT_FALSE(view->tabFruitList[1].count);  // the bomb carries no goal units
}

// Two frames in, the pass is running but no flight has landed, since the first needs 0.38 s. After
// the timers are stopped and the layer removed, neither the refill nor an arrival may be reported.
TEST_F(ViewTest, StageTornDownMidPassCallsNothing) {
    const auto p = centre(60);
    for (int i = 0; i < 3; ++i) view->AddGainFruitSp(1, p.x, p.y, 1, false);
    bool refilled = false;
    view->GainFruitAnimation([&] { refilled = true; });
    frames(2);
    view->stopAllTimers();
    view->getLayer()->removeFromParent();
    seconds(1.0);
    EXPECT_FALSE(refilled);
    EXPECT_LE(port.arrivals.size(), 0u);
}

// The second call finds pieces that are already on their way. They must arrive once each, 2 and
// not 4, and their copies must not go back to the factory twice.
TEST_F(ViewTest, ASecondHandOverFliesNothingAgain) {
    const std::size_t idle = FruitFactoryPlayer::instance().idleCount(1);
    const std::size_t made = FruitFactoryPlayer::instance().madeCount();
    for (int cell : {60, 61}) {
        const auto p = centre(cell);
        view->AddGainFruitSp(1, p.x, p.y, 1, false);
    }
    int refills = 0;
    view->GainFruitAnimation([&] { ++refills; });
    view->GainFruitAnimation([&] { ++refills; });
    seconds(1.0);
    EXPECT_EQ(port.arrivals.size(), 2u);
    EXPECT_EQ(refills, 2);  // each hand-over still starts its refill
    EXPECT_EQ(FruitFactoryPlayer::instance().idleCount(1), idle + (FruitFactoryPlayer::instance().madeCount() - made));
}
