// The run's pools: flashes and piece copies are reused, never handed out
// twice, and a pool refuses what it does not hold.

#include <gtest/gtest.h>

#include "engine/headless_app.h"
#include "view/FruitFactoryPlayer.h"
#include "view/TopEffect.h"

// The second request leaves the flag out, so a true left over from the first use would show. The
// pool still counts 2 objects afterwards, its prefill: reuse built nothing new.
TEST(TopEffectPool, ReusesFlashesAndResetsTheirFlag) {
    engine::HeadlessApp app(1);
    AnimationManager am;
    TopEffectPool pool(2, 1024);
    TopEffect* a = pool.getTopEffect({&am, true});
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->flag);
    a->back();
    TopEffect* again = pool.getTopEffect({&am});
    EXPECT_EQ(again, a);
    EXPECT_FALSE(again->flag);
    EXPECT_EQ(pool.curNum, 2);
}

// With a prefill of 2 and a maximum of 3, the first two requests use the prefill, the next two
// grow the pool to four objects, and the fifth gets null.
TEST(TopEffectPool, GrowsPastItsPrefillThenRefusesAtTheCap) {
    engine::HeadlessApp app(1);
    TopEffectPool pool(2, 3);  // at most maxNum + 1 objects
    std::vector<TopEffect*> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(pool.getTopEffect({}));
    for (auto* t : taken) ASSERT_NE(t, nullptr);
    EXPECT_EQ(pool.getTopEffect({}), nullptr);
    taken[3]->back();
    // back() has already returned this flash. Were the second return accepted, the free count
    // would be 2 and one flash could go to two users.
    EXPECT_FALSE(pool.giveBack(taken[3]->poolIndex));  // returned twice
    EXPECT_EQ(pool.freeCount(), 1u);
    EXPECT_EQ(pool.inUseCount(), 3u);
}

// The pool is one instance shared by the whole process, so it is emptied of kind 1 first;
// otherwise the exact idle count and order below would depend on earlier tests.
TEST(FruitFactoryPlayer, LastReturnedIsFirstOutAndStrangersAreRefused) {
    engine::HeadlessApp app(1);
    auto& pool = FruitFactoryPlayer::instance();
    while (pool.idleCount(1) > 0) pool.getNewBoxFruit(1);  // other tests may have left copies
    auto a = pool.getNewBoxFruit(1), b = pool.getNewBoxFruit(1), c = pool.getNewBoxFruit(1);
    EXPECT_NE(a.second, b.second);
    EXPECT_NE(b.second, c.second);
    EXPECT_EQ(a.second->recycleFriutType, 1);
    EXPECT_EQ(a.second->friutType, 7);
    // Returned as a, b, c, so they must come out again as c, b, a.
    for (auto p : {a, b, c}) EXPECT_TRUE(pool.freeBoxFruit(p.first, 1, p.second));
    EXPECT_FALSE(pool.freeBoxFruit(c.first, 1, c.second));  // already idle
    EXPECT_EQ(pool.idleCount(1), 3u);
    EXPECT_EQ(pool.getNewBoxFruit(1).second, c.second);
    EXPECT_EQ(pool.getNewBoxFruit(1).second, b.second);
    EXPECT_EQ(pool.getNewBoxFruit(1).second, a.second);

    // 0 and 7 lie just outside the valid kinds 1 to 6.
    for (int kind : {0, 7, -1}) EXPECT_EQ(pool.getNewBoxFruit(kind).first, nullptr) << kind;
    // A real copy under a kind that does not exist is refused, and asking for that kind's idle
    // count gives 0.
    EXPECT_FALSE(pool.freeBoxFruit(a.first, 9, a.second));
    EXPECT_EQ(pool.idleCount(9), 0u);
}

TEST(FruitFactoryPlayer, EachKindBuildsItsOwnLayout) {
    engine::HeadlessApp app(1);
    const char* layouts[] = {"apple_ani", "orange_ani", "grape", "strawberry", "lemon_ani", "blueberry"};
    for (int kind = 1; kind <= 6; ++kind) {
        auto [node, copy] = FruitFactoryPlayer::instance().getNewBoxFruit(kind);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(copy->layoutName(), layouts[kind - 1]);
        EXPECT_TRUE(copy->hasTimeline("xialuo")) << layouts[kind - 1];
        // Handed back because the pool outlives this test.
        FruitFactoryPlayer::instance().freeBoxFruit(node, kind, copy);
    }
}
