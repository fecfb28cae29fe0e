// The props bar on a running stage: locks, counts, cool-downs, arming,
// spending and the purchase pop-up.

#include "StageFixture.h"

#include "engine/control.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "frame/UI.h"

namespace {
std::string text(engine::Node* n) { return UI::labelText(n); }

bool showsFrame(engine::Sprite* s, const std::string& frame) { return s->getSpriteFrame() == UI::getUISpriteFrame(frame); }

// The cool-down timer is a sibling of the prop's icon, tagged 10000 + prop, so 101 gives 10101.
// Props other than 101 and 203 fall through to the fifth slot's icon. Null means no timer stands
// there, which the tests read as "not cooling".
engine::ProgressTimer* timerOf(TestStage& s, int prop) {
    auto* icon = s.outlet<engine::Sprite>(prop == 101 ? "sp_eradicate" : prop == 203 ? "sp_clearow" : "sp_propsOther");
    return dynamic_cast<engine::ProgressTimer*>(icon->getParent()->getChildByTag(10000 + prop));
}

// Counts every child with the tag, because a lookup by tag returns a single node and would hide a
// doubled timer. It searches under the shovel icon's parent for any prop, so it relies on the
// icons sharing that parent.
int timersUnder(TestStage& s, int prop) {
    int n = 0;
    for (const auto& c : s.outlet<engine::Sprite>("sp_eradicate")->getParent()->getChildren()) n += c->getTag() == 10000 + prop;
    return n;
}

constexpr engine::Vec2 kShovel{72, 80}, kCart{196, 80};

// Null while no confirmation is open.
engine::Node* confirmation(TestStage& s) { return s.ly_backgroundbottom->getChildByTag(9123); }
}  // namespace

TEST_F(StageTest, LocksFollowProgressAndTheStagePlayed) {
    struct Case {
        int furthest, stage;
        std::vector<bool> locked;  // shovel, cart, +1, wand
    };
    // The second case tells the two conditions apart: progress has reached stage 2, yet on stage 1
    // the shovel is still locked. The rows must keep `furthest` from falling, since reachStage
    // only moves progress forward.
    const Case cases[] = {{2, 2, {false, true, true, true}}, {2, 1, {true, true, true, true}},
                          {3, 3, {false, false, true, true}}, {5, 5, {false, false, false, false}}};
    // These three arrays and `locked` share one index, the slot from left to right, so their order
    // must match.
    const char* labels[] = {"lb_eradicate", "lb_clearow", "lb_fruitAddition", "lb_clearMagic"};
    const char* icons[] = {"sp_eradicate", "sp_clearow", "sp_fruitAddition", "sp_clearMagic"};
    const char* buttons[] = {"btn_eradicate", "btn_carts", "btn_fruitbuff", "btn_magicwand"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "furthest " << c.furthest << " stage " << c.stage);
        reachStage(c.furthest);
        auto s = open(c.stage);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s->isSlotLocked(i), c.locked[static_cast<std::size_t>(i)]) << labels[i];
            EXPECT_EQ(s->outletNode(labels[i])->isVisible(), !c.locked[static_cast<std::size_t>(i)]);
            EXPECT_EQ(showsFrame(s->outlet<engine::Sprite>(icons[i]), "dj_suo.png"), c.locked[static_cast<std::size_t>(i)]);
            EXPECT_EQ(s->outlet<engine::Control>(buttons[i])->isEnabled(), !c.locked[static_cast<std::size_t>(i)]);
        }
        // open() adds each stage to the same mainLayer, so the old one has to go before the next
        // case or the two would be stacked.
        mainLayer->removeAllChildren(true);
        app->stepFrames(2);
    }
}

TEST_F(StageTest, TapOnLockedSlotDoesNothingNotEvenTheSound) {
    reachStage(2);
    auto s = openAndSettle(2);
    // Drops the sounds of opening the stage, so that any event left at the end comes from the tap.
    audio().clear();
    s->SetPropsController(true);  // a locked slot made enabled stays inert
    app->tap(kCart);
    EXPECT_FALSE(s->usePropType);
    EXPECT_TRUE(audio().events().empty());
}

TEST_F(StageTest, HeldPropArmsAndTheConfirmationOpensWithATarget) {
    reachStage(3);
    auto s = openAndSettle(3);
    ASSERT_GE(items->getItemByType(101).getCount().count, 1);
    app->tap(kShovel);
    ASSERT_EQ(s->usePropType, 101);
    EXPECT_EQ(s->fruitChessBox->getChessModeStatus(), "ChessStageEradicatePropertyMode");
    EXPECT_FALSE(s->outlet<engine::Control>("btn_eradicate")->isEnabled());
    EXPECT_FALSE(s->outlet<engine::Control>("btn_other")->isEnabled());
    app->advance(0.4f);  // "goumai_zou" has moved the bar away
    EXPECT_NE(confirmation(*s), nullptr);
    const int target = s->CurrentFocusIndex;
    // The stage picks this target itself, as no cell has been touched. Cells are numbered from 1
    // and -1 means no focus, so the check also keeps the array access below in range.
    ASSERT_GE(target, 1);
    const auto& cell = s->fruitChessBox->cb_cgArray[target];
    EXPECT_FALSE(cell.isMissing());
    EXPECT_FALSE(cell.isIced());
    EXPECT_TRUE(cell.item.cg_value >= 1 && cell.item.cg_value <= 12);
    // A second call opens nothing more.
    s->StagePropControllerLeave();
    // Counts the children instead of asking for the tag, which would find one dialog even if a
    // second had been added.
    int dialogs = 0;
    for (const auto& c : s->ly_backgroundbottom->getChildren()) dialogs += c->getTag() == 9123;
    EXPECT_EQ(dialogs, 1);
}

TEST_F(StageTest, BoardTakesTheTargetUnderTheConfirmationAndTheShieldTheRest) {
    reachStage(3);
    auto s = openAndSettle(3);
    app->tap(kShovel);
    app->advance(0.4f);
    ASSERT_NE(confirmation(*s), nullptr);
    // A live cell other than the drawn target.
    int aim = -1;
    // Cells 9 to 56 leave out the first and last rows of the 8 by 8 board. The search ends at the
    // first match.
    for (int i = 9; i <= 56 && aim < 0; ++i) {
        const auto& c = s->fruitChessBox->cb_cgArray[i];
        if (i != s->CurrentFocusIndex && !c.isMissing() && c.item.cg_value >= 1 && c.item.cg_value <= 6) aim = i;
    }
    ASSERT_GT(aim, 0);
    const auto p = s->fruitChessBox->getXYWithIndex(aim);
    app->tap({p.x, p.y + 176});  // the board (-8) is asked before the shield (-7)
    EXPECT_EQ(s->CurrentFocusIndex, aim);
    // Opening the pause screen adds a child to this layer, so an unchanged count shows that the
    // tap never reached the button.
    const auto children = s->layer->getChildrenCount();
    app->tap({602, 1080});  // the pause button lies under the shield
    EXPECT_EQ(s->layer->getChildrenCount(), children);
}

TEST_F(StageTest, RefusingSpendsNothingAndBringsTheBarBack) {
    reachStage(3);
    auto s = openAndSettle(3);
    const int held = items->getItemByType(101).getCount().count;
    app->tap(kShovel);
    app->advance(0.7f);  // the bar has left and the dialog has come in
    app->tap({440, 66});  // No
    app->tap({200, 66});  // a later OK changes nothing
    app->advance(0.6f);
    EXPECT_EQ(confirmation(*s), nullptr);
    EXPECT_EQ(items->getItemByType(101).getCount().count, held);
    EXPECT_EQ(s->fruitChessBox->getChessModeStatus(), "chessbox_normal");
    EXPECT_TRUE(s->outlet<engine::Control>("btn_eradicate")->isEnabled());
    EXPECT_FALSE(s->usePropType);
    // The bar slid away when the prop was armed; the origin is its resting place, so this checks
    // that it came all the way back.
    EXPECT_EQ(s->ly_property->getPosition(), engine::Point(0, 0));
}

TEST_F(StageTest, ConfirmingTwiceAppliesOnce) {
    reachStage(3);
    auto s = openAndSettle(3);
    const int held = items->getItemByType(101).getCount().count;
    app->tap(kShovel);
    app->advance(0.7f);
    app->tap({200, 66});  // OK
    app->tap({200, 66});
    app->tap({440, 66});
    app->advance(0.6f);
    EXPECT_EQ(items->getItemByType(101).getCount().count, held - 1);
    EXPECT_EQ(confirmation(*s), nullptr);
    // Lets the prop's effect play out, so that a second spend arriving late would show in the
    // count, and a lock left on the board would show too.
    app->advance(6);
    EXPECT_EQ(items->getItemByType(101).getCount().count, held - 1);
    EXPECT_FALSE(s->fruitChessBox->getLockScreen());
}

TEST_F(StageTest, PropTapIsRefusedWhileTheBoardWorks) {
    reachStage(3);
    auto s = openAndSettle(3);
    s->fruitChessBox->lockScreen(true);
    app->tap(kShovel);
    EXPECT_FALSE(s->usePropType);
    // The lock is lifted first, so the second refusal can only come from having no turns left.
    s->fruitChessBox->lockScreen(false);
    s->fruitChessBox->cb_remainNumberOfTurns = 0;
    app->tap(kShovel);
    EXPECT_FALSE(s->usePropType);
}

TEST_F(StageTest, SpendingCountsDownThenCoolsForTheWholeRefill) {
    reachStage(3);
    auto& shovel = items->getItemByType(101);
    while (shovel.getCount().count < shovel.getMaxCount()) shovel.addCount(1);
    ASSERT_EQ(shovel.getCount().count, 3);
    auto s = openAndSettle(3);
    auto* label = s->outletNode("lb_eradicate");
    EXPECT_EQ(text(label), "3");
    // The second argument is the count held before the use: 3 leaves "2", 2 leaves "1", and 1
    // leaves "+" and starts the timer.
    s->spendProp(101, 3);
    EXPECT_EQ(text(label), "2");
    s->spendProp(101, 2);
    EXPECT_EQ(text(label), "1");
    EXPECT_EQ(timerOf(*s, 101), nullptr);
    s->spendProp(101, 1);
    EXPECT_EQ(text(label), "+");
    ASSERT_NE(timerOf(*s, 101), nullptr);
    // The wall clock stands still in this test, so a cool-down that has just begun reads exactly
    // 0.
    EXPECT_FLOAT_EQ(timerOf(*s, 101)->getPercentage(), 0);
    EXPECT_FALSE(s->outletNode("sp_eradicate")->isVisible());
    EXPECT_EQ(shovel.getCount().count, 0);

    // Buying while it cools: the timer goes for good.
    s->UpdatePropsItemStatus(101, 3);
    EXPECT_EQ(timerOf(*s, 101), nullptr);
    EXPECT_TRUE(s->outletNode("sp_eradicate")->isVisible());
    EXPECT_EQ(text(label), "3");
}

TEST_F(StageTest, CoolDownResumesFromTheWallClockAndEndsWithOneUse) {
    reachStage(5);
    auto& cart = items->getItemByType(203);
    const long long start = now;
    while (cart.getCount().count > 0) cart.subCount(1);
    cart.setTS(start - 11 * 3600);  // used up eleven hours ago
    cart.modifyData();
    auto s = openAndSettle(5);
    auto* timer = timerOf(*s, 203);
    ASSERT_NE(timer, nullptr);
    // The whole refill takes twelve hours: 11 / 12 = 91.67 percent, with 3600 seconds to go.
    EXPECT_NEAR(timer->getPercentage(), 91.67, 0.01);
    EXPECT_EQ(text(s->outletNode("lb_clearow")), "+");
    // The wall clock moves before the frames run, so it already agrees that the time is up when
    // the timer ends.
    now = start + 3601;
    app->advance(3601, 5);
    EXPECT_EQ(timerOf(*s, 203), nullptr);
    EXPECT_EQ(text(s->outletNode("lb_clearow")), "1");
    EXPECT_TRUE(s->outletNode("sp_clearow")->isVisible());
    EXPECT_EQ(cart.getCount().count, 1);
}

TEST_F(StageTest, TimerThatEndsBeforeTheWallClockRestartsOnce) {
    reachStage(5);
    auto& cart = items->getItemByType(203);
    const long long start = now;
    while (cart.getCount().count > 0) cart.subCount(1);
    cart.setTS(start - 11 * 3600);  // used up eleven hours ago
    cart.modifyData();
    auto s = openAndSettle(5);
    app->advance(3601, 5);  // the screen's clock ran ahead; the wall clock did not
    // By the wall clock only eleven hours have passed, so the finished timer must not hand out a
    // use.
    EXPECT_EQ(cart.getCount().count, 0);
    EXPECT_EQ(text(s->outletNode("lb_clearow")), "+");
    ASSERT_NE(timerOf(*s, 203), nullptr);
    EXPECT_EQ(timersUnder(*s, 203), 1);
    // Now thirteen hours after the use, past the twelve needed. The 3700 seconds of frames outlast
    // the restarted timer's remaining hour.
    now = start + 2 * 3600;
    app->advance(3700, 5);
    EXPECT_EQ(cart.getCount().count, 1);
    EXPECT_EQ(text(s->outletNode("lb_clearow")), "1");
}

TEST_F(StageTest, TapOnUsedUpPropOpensOnePurchasePopUp) {
    reachStage(5);
    auto& cart = items->getItemByType(203);
    while (cart.getCount().count > 0) cart.subCount(1);
    auto s = openAndSettle(5);
    app->tap(kCart);
    app->tap(kCart);
    EXPECT_EQ(screens->purchases, 1);
    // The recording screens return a bare node without a tag, so finding 9124 shows that the stage
    // itself tagged and placed the pop-up.
    EXPECT_NE(s->baseLayer->getParent()->getChildByTag(9124), nullptr);
    EXPECT_FALSE(s->usePropType);
}

TEST_F(StageTest, FifthSlotFollowsTheLevel) {
    // Every shipped stage among the first 60: the fifth slot matches the rule.
    int seen102 = 0, seen206 = 0, seenLocked = 0;
    // Stops early once all three kinds of fifth slot have been seen.
    for (int id = 1; id <= 60 && (seen102 == 0 || seen206 == 0 || seenLocked == 0); ++id) {
        auto s = open(id);
        // The expected value comes from the rule itself, so this checks that the screen follows
        // the rule, not that the rule is right.
        const int expected = StageRules::chooseLastPropsType(s->fruitChessBox->cb_isCleanFruitProps,
                                                             s->stageInfoData.level.spawnableItems);
        EXPECT_EQ(s->LastPropsType, expected) << id;
        auto* icon = s->outlet<engine::Sprite>("sp_propsOther");
        if (expected == 102) {
            ++seen102;
            EXPECT_TRUE(showsFrame(icon, "dj_jinghua.png")) << id;
        } else if (expected == 206) {
            ++seen206;
            EXPECT_TRUE(showsFrame(icon, "dj_jian.png")) << id;
        } else {
            ++seenLocked;
            EXPECT_TRUE(showsFrame(icon, "dj_suo.png")) << id;
        }
        mainLayer->removeAllChildren(true);
        app->stepFrames(2);
    }
    // A run without any locked slot still passes; one that met neither 102 nor 206 does not.
    EXPECT_GT(seen102 + seen206, 0);
}
