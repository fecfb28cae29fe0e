// The level start and the boss bonus dialog, driven by taps.

#include "ScreensFixture.h"

#include "screens/BossBeans.h"
#include "screens/MissionStartLayer.h"
#include "screens/PurchasePropsItemLayer.h"
#include "frame/UI.h"

// Opens the level start straight on mainLayer, without the map, and checks what its buttons do to
// hearts, coins, props and the stage that starts. openLevelStart gives the dialog one frame before
// it is used, and playBoss carries on from there to the boss bonus dialog. Tests that open several
// dialogs in turn empty mainLayer in between, because lookups and child counts would otherwise
// meet leftovers from the round before.
class LevelStartTest : public ScreensTest {
protected:
    std::shared_ptr<MissionStartLayer> openLevelStart(int stageId, std::function<void()> onClose = {}) {
        auto dialog = MissionStartLayer::open(mainLayer, stageId, std::move(onClose));
        app->step();
        return dialog;
    }
    // The boss bonus dialog that Play left on mainLayer.
    std::shared_ptr<BossBeans> playBoss(MissionStartLayer& dialog) {
        // Play on a boss stage opens the bonus dialog instead of the stage. The result is null
        // when none was opened, and the parent check is skipped then, so the caller decides
        // whether that is a failure.
        tapOutlet(dialog, "_tBtn_play");
        auto bonus = dialog.bossBeans.lock();
        if (bonus) {
            EXPECT_EQ(bonus->layer->getParent(), mainLayer);
        }
        return bonus;
    }
    // The first argument of the latest recorded call, or an empty string when nothing was
    // recorded.
    std::string analytics() const {
        auto calls = ShareKitManger::getInstance().recordedCalls("AnalysisUMData");
        return calls.empty() ? "" : calls.back().args[0];
    }
};

TEST_F(LevelStartTest, PlayOnAClassicStageClosesThenStartsTheStageAndSpendsAHeart) {
    int closed = 0;
    auto dialog = openLevelStart(7, [&] { ++closed; });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(UI::labelText(dialog->sp_title.get()), "Level 7");
    tapOutlet(*dialog, "_tBtn_play");
    EXPECT_EQ(closed, 1) << "the close action runs before the stage starts";
    ASSERT_TRUE(G_testStage);
    EXPECT_EQ(G_testStage->stageId, 7);
    EXPECT_EQ(G_testStage->bonusCount, 0);
    // One child, the stage's own layer, shows that the level start has left mainLayer.
    ASSERT_EQ(mainLayer->getChildrenCount(), 1u);
    EXPECT_EQ(mainLayer->getChildren()[0].get(), G_testStage->layer);
    EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, 4);
    EXPECT_EQ(analytics(), "start_stage7");
}

// With no heart left, Play on any level start sells hearts, as the map's
// stage buttons do, and starts nothing.
TEST_F(LevelStartTest, PlayWithNoHeartLeftOpensTheLivesPurchaseAndStartsNothing) {
    // Two classic stages and a boss stage, since Play leads to different places for them when
    // hearts are left.
    for (int stageId : {1, 7, 10}) {
        SCOPED_TRACE(stageId);
        // Takes away exactly what is held, so the count is zero whatever it was before.
        PlayerData::getInstance().subHearts(PlayerData::getInstance().getHearts().hearts);
        int closed = 0;
        auto dialog = openLevelStart(stageId, [&] { ++closed; });
        tapOutlet(*dialog, "_tBtn_play");
        EXPECT_FALSE(G_testStage);
        EXPECT_FALSE(dialog->bossBeans.lock()) << "nor the boss bonus";
        EXPECT_EQ(closed, 1);
        auto lives = find<PurchasePropsItemLayer>();
        ASSERT_TRUE(lives);
        EXPECT_EQ(lives->PropsType, Constants::PropsNameHearts);
        EXPECT_EQ(lives->layer->getParent(), mainLayer);
        EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, 0);
        // Clears the purchase dialog before the next round, so that find cannot return this one,
        // and fills the hearts again.
        mainLayer->removeAllChildren(true);
        app->step();
        PlayerData::getInstance().addHearts(PlayerData::MAXHEARTS);
    }
}

TEST_F(LevelStartTest, CloseRunsTheCloseActionAndStartsNothing) {
    int closed = 0;
    auto dialog = openLevelStart(3, [&] { ++closed; });
    tapOutlet(*dialog, "tBtn_close");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(mainLayer->getChildrenCount(), 0u);
    EXPECT_FALSE(G_testStage);
    EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, 5);
}

TEST_F(LevelStartTest, AStageWithoutALevelRecordOpensNothing) {
    // Calls open directly instead of through the helper: the null result itself is under test, and
    // no layer may be left behind.
    EXPECT_FALSE(MissionStartLayer::open(mainLayer, 161));
    EXPECT_EQ(mainLayer->getChildrenCount(), 0u);
}

TEST_F(LevelStartTest, SlotsOpenByFurthestStageAndShowHeldCounts) {
    struct Case {
        int furthest;
        int open;
    } cases[] = {{1, 0}, {2, 2}, {4, 2}, {5, 2}, {6, 3}, {60, 3}};
    // Each pair is the furthest stage and the number of open slots. With 4 reached, two slots are
    // open: indexes 0 and 1 are enabled and show counts, while index 2 is disabled and shows its
    // lock. The steps lie between 1 and 2 and between 5 and 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.furthest);
        reachStage(c.furthest);
        EXPECT_EQ(MissionStartLayer::slotCountForFurthestStage(c.furthest), c.open);
        // The dialog is for stage 1 in every round, so the open slots can only follow the furthest
        // stage and not the stage being opened.
        auto dialog = openLevelStart(1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dialog->itemBtnArray[i]->isEnabled(), i < c.open) << "slot " << i + 1;
            EXPECT_EQ(dialog->itemSpArray[i]->isVisible(), i >= c.open) << "lock " << i + 1;
            EXPECT_EQ(dialog->itemLabelArray[i]->isVisible(), i < c.open) << "count " << i + 1;
        }
        mainLayer->removeAllChildren(true);
        app->step();
    }
    // A new player holds three shovels and no five-moves or bomb.
    reachStage(4);
    auto dialog = openLevelStart(4);
    EXPECT_EQ(UI::labelText(dialog->lb_count1.get()), "+");
    EXPECT_EQ(UI::labelText(dialog->lb_count2.get()), "3");
    // A flag is true where the slot's prop is held: here just the second, with its three shovels.
    // The first slot is open but empty and shows a plus sign.
    EXPECT_EQ(dialog->buttonFlag, (std::array<bool, 3>{false, true, false}));
}

TEST_F(LevelStartTest, AfterAPurchaseEverySlotOpensAndTheBoughtOneIgnoresTaps) {
    reachStage(4);
    auto dialog = openLevelStart(4);
    // Adds the prop behind the dialog's back; the dialog is then told by UpdatePropsItemStatus, as
    // after a purchase. The third slot opens too, though stage 4 alone leaves it locked.
    items->getItemByType(Constants::PropsNameFiveSteps).addCount(1);
    dialog->UpdatePropsItemStatus(Constants::PropsNameFiveSteps, 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dialog->itemBtnArray[i]->isEnabled());
    EXPECT_EQ(UI::labelText(dialog->lb_count1.get()), "1");
    EXPECT_TRUE(dialog->buttonFlag[0]);
    const auto children = mainLayer->getChildrenCount();
    const int sounds = effectsPlayed(CommonUtils::ef_button);
    tapOutlet(*dialog, "tBtn_item1");
    EXPECT_EQ(mainLayer->getChildrenCount(), children) << "a held prop opens no purchase";
    // The extra button sound proves that the tap arrived, so the unchanged child count is not the
    // result of a missed button.
    EXPECT_EQ(effectsPlayed(CommonUtils::ef_button), sounds + 1);
}

TEST_F(LevelStartTest, GoalIconsAreCentredInTheirRowAndBossStagesShowNone) {
    // The first stage with four goals in the shipped table (it is retuned now and then).
    int fourGoals = 0;
    // Stops at the first match. Ids without a record are skipped, and so are boss stages, which
    // show no goal icons.
    for (int id = 1; id <= kStageTotalCount && !fourGoals; ++id) {
        const auto stage = StageDataPlayer::instance().stageInfoForId(id);
        if (stage && stage->level.gameMode != "meadrun_boss" && stage->level.goals().size() == 4) fourGoals = id;
    }
    ASSERT_GT(fourGoals, 0);
    auto dialog = openLevelStart(fourGoals);
    ASSERT_TRUE(dialog->missionspLayer);
    const float w = dialog->missionspLayer->getContentSize().width;
    const auto& icons = dialog->missionspLayer->getChildren();
    ASSERT_EQ(icons.size(), 4u);
    // With a width of 400 the icons stand at 65, 155, 245 and 335. Their mean is 200, half the
    // width, and the formula keeps that true for other widths.
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(icons[k]->getPositionX(), 40 + (w - 350) / 2 + 90 * k);
    // Checks the formula against a plain number, but only while the row has the width that number
    // was worked out for.
    if (w == 400) {
        EXPECT_FLOAT_EQ(icons[0]->getPositionX(), 65);
    }
    mainLayer->removeAllChildren(true);
    auto boss = openLevelStart(10);
    EXPECT_EQ(boss->layoutName, "MissionStartBoss");
    EXPECT_FALSE(boss->missionspLayer);
}

TEST_F(LevelStartTest, EarnedStarsAreShown) {
    // Two stars on stage 2 light the first two star pictures and leave the third hidden.
    StageDataPlayer::instance().clearOneStage(2, 2);
    auto dialog = openLevelStart(2);
    EXPECT_TRUE(dialog->sp_gainStar1->isVisible());
    EXPECT_TRUE(dialog->sp_gainStar2->isVisible());
    EXPECT_FALSE(dialog->sp_gainStar3->isVisible());
}

TEST_F(LevelStartTest, BossBonusButtonsFollowTheCoinsHeld) {
    struct Case {
        // The amounts sit on both sides of each price: 999 and 1000 for the first bonus, 1999 and
        // 2000 for the second. Holding exactly the price is enough.
        long long coins;
        bool bonus1, bonus2;
    } cases[] = {{0, false, false}, {999, false, false}, {1000, true, false}, {1999, true, false}, {2000, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        auto& player = PlayerData::getInstance();
        // Emptied first, so the player holds exactly the case's coins and not the starting coins
        // or those of the round before.
        player.subBeans(player.getBeans());
        player.addBeans(c.coins);
        auto dialog = openLevelStart(10);
        auto bonus = playBoss(*dialog);
        ASSERT_TRUE(bonus);
        EXPECT_EQ(bonus->spend1, 1000);
        EXPECT_EQ(bonus->spend2, 2000);
        EXPECT_EQ(UI::labelText(bonus->lb_spend1.get()), "1000");
        EXPECT_EQ(bonus->tBtn_x1->isEnabled(), c.bonus1);
        EXPECT_EQ(bonus->tBtn_x2->isEnabled(), c.bonus2);
        mainLayer->removeAllChildren(true);
        app->step();
    }
}

TEST_F(LevelStartTest, APaidBossBonusTakesItsCoinsAndStartsTheStageWithIt) {
    auto& player = PlayerData::getInstance();
    player.subBeans(player.getBeans());
    // Enough for the first bonus at 1000 but not for the second at 2000, so one button works and
    // the other must ignore its tap.
    player.addBeans(1500);
    int closed = 0;
    auto dialog = openLevelStart(10, [&] { ++closed; });
    auto bonus = playBoss(*dialog);
    ASSERT_TRUE(bonus);
    // Either a dropped layer or a layer without a parent counts as gone.
    EXPECT_FALSE(dialog->layer && dialog->layer->getParent()) << "Play took the level start away";
    tapOutlet(*bonus, "tBtn_x2");  // disabled: 2000 coins needed
    EXPECT_FALSE(G_testStage);
    tapOutlet(*bonus, "tBtn_x1");
    ASSERT_TRUE(G_testStage);
    EXPECT_EQ(G_testStage->bonusCount, 1);
    // 1500 less the 1000 of the first bonus; the tap on the disabled button took nothing.
    EXPECT_EQ(player.getBeans(), 500);
    EXPECT_EQ(closed, 0) << "a start from the boss bonus runs no close action";
    EXPECT_EQ(analytics(), "start_stage10");
}

TEST_F(LevelStartTest, FreeBossStartAndTheBossBonusClose) {
    const long long coins = PlayerData::getInstance().getBeans();
    // The level start is held only until this statement ends, while the returned pointer keeps the
    // bonus dialog for the taps that follow.
    auto bonus = playBoss(*openLevelStart(10));
    ASSERT_TRUE(bonus);
    tapOutlet(*bonus, "tBtn_free");
    ASSERT_TRUE(G_testStage);
    EXPECT_EQ(G_testStage->bonusCount, 0);
    EXPECT_EQ(PlayerData::getInstance().getBeans(), coins);

    mainLayer->removeAllChildren(true);
    // The first half left a stage running. Without this reset the check after the close would find
    // that stage and fail.
    G_testStage.reset();
    int closed = 0;
    // The test keeps no hold on this level start, yet its close action must still run when the
    // bonus dialog is closed.
    bonus = playBoss(*openLevelStart(10, [&] { ++closed; }));
    tapOutlet(*bonus, "tBtn_close");
    EXPECT_EQ(closed, 1) << "the level start's close action runs at the boss bonus's close";
    EXPECT_FALSE(G_testStage);
    EXPECT_EQ(mainLayer->getChildrenCount(), 0u);
}

TEST_F(LevelStartTest, ABossRecordWithoutPricesOffersNoPaidBonus) {
    StageTable table = loadStageTableFile(shippedStageTablePath());
    // Only this copy of the shipped table loses its prices. The stage data is then rebuilt from
    // it, and GV_Instance is pointed at the new instance.
    table[10].level.gameModeConfiguration.levelSoftCurrencyInfos.clear();
    StageDataPlayer::resetInstance(table);
    GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
    // Adds more than either usual price, so the buttons are disabled for the missing prices and
    // not for a lack of coins.
    PlayerData::getInstance().addBeans(5000);
    const long long coins = PlayerData::getInstance().getBeans();
    auto bonus = playBoss(*openLevelStart(10));
    ASSERT_TRUE(bonus);
    EXPECT_FALSE(bonus->hasPrices());
    EXPECT_FALSE(bonus->tBtn_x1->isEnabled());
    EXPECT_FALSE(bonus->tBtn_x2->isEnabled());
    // Called directly, since a tap on a disabled button would not get this far: the handler itself
    // must refuse to start the stage or take coins.
    bonus->onAdd1Click();
    EXPECT_FALSE(G_testStage);
    EXPECT_EQ(PlayerData::getInstance().getBeans(), coins);
}

TEST_F(LevelStartTest, AnEmptySlotSellsItsPropAndABuyOpensEverySlot) {
    reachStage(4);
    auto dialog = openLevelStart(4);
    // The gems that pay for the prop in the purchase dialog below.
    PlayerData::getInstance().addGolds(50);
    tapOutlet(*dialog, "tBtn_item1");
    auto popup = find<PurchasePropsItemLayer>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->PropsType, Constants::PropsNameFiveSteps);
    EXPECT_EQ(popup->buyType, "");
    EXPECT_EQ(popup->layer->getParent(), mainLayer);
    EXPECT_EQ(popup->layer->getLocalZOrder(), 2);
    tapOutlet(*popup, "tBtn_buy");
    EXPECT_EQ(items->getItemByType(Constants::PropsNameFiveSteps).getCount().count, 1);
    // Unlike the test that calls UpdatePropsItemStatus itself, this one leaves it to the purchase
    // to bring the open dialog up to date.
    EXPECT_TRUE(dialog->itemBtnArray[2]->isEnabled()) << "the slot locked by progress opens after a purchase";
    EXPECT_EQ(UI::labelText(dialog->lb_count1.get()), "1");
    EXPECT_TRUE(dialog->buttonFlag[0]);
}

TEST_F(LevelStartTest, TheShovelSlotSellsForCoins) {
    reachStage(4);
    // Takes away the three shovels a new player holds, before the dialog opens, so that the slot
    // is empty and its tap leads to a purchase.
    items->getItemByType(Constants::PropsNameEradicate).subCount(3);
    auto dialog = openLevelStart(4);
    EXPECT_EQ(UI::labelText(dialog->lb_count2.get()), "+");
    tapOutlet(*dialog, "tBtn_item2");
    auto popup = find<PurchasePropsItemLayer>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->PropsType, Constants::PropsNameEradicate);
    EXPECT_EQ(popup->buyType, Constants::CurrencyTypeCoin);
}
