// The level-completed banner, the win screen and the out-of-moves offers,
// reached the way the stage-end flow opens them and left with taps.

#include "ScreensFixture.h"

#include "data/StageDataPlayer.h"
#include "engine/renderer.h"
#include "frame/UI.h"
#include "screens/FarmBossGiveUpLayer.h"
#include "screens/FarmGameFinishTipsLayer.h"
#include "screens/FarmGameGiveUpLayer.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/FruitGameGotLayer.h"
#include "screens/MissionStartLayer.h"
#include "screens/PurchasePropsItemLayer.h"
#include "testkit/HeadlessFlow.h"

namespace {

// `units` goal units spread over the record's goals in proportion, the
// rounding left over going to the first goal.
std::map<int, ItemTargetCount> collectedUnits(const Stage& s, int units) {
    // Each goal's share is cut to a whole number, so the shares can sum to less than `units`. With
    // goals of 10 and 20 and 16 units, they get 10*16/30 = 5 and 20*16/30 = 10, and the unit left
    // over makes the first 6. The record needs at least one goal and a total above zero. `units`
    // may exceed the total, which is how results over 100 percent are built.
    std::map<int, ItemTargetCount> got;
    int total = 0, given = 0;
    for (const ItemTarget& t : s.level.goals()) total += t.amount;
    for (const ItemTarget& t : s.level.goals()) {
        got[t.type] = {t.amount * units / total, t.type};
        given += got[t.type].amount;
    }
    got[s.level.goals().front().type].amount += units - given;
    return got;
}
int requiredUnits(const Stage& s) {
    int total = 0;
    for (const ItemTarget& t : s.level.goals()) total += t.amount;
    return total;
}
// At 100 percent each goal gets exactly its own amount, with nothing left over. Other shares are
// cut to whole units first: 130 percent of 92 units is 119.
std::map<int, ItemTargetCount> collectedShare(const Stage& s, int percent) {
    return collectedUnits(s, requiredUnits(s) * percent / 100);
}

std::string text(const engine::Node* label) { return UI::labelText(label); }

}  // namespace

// Cases put a board straight into its final state instead of playing it out. `win` and `lose` then
// call the board flow's ending directly and return the screen it opened, or null when none is
// found, so callers assert on the result before using it.
class ResultTest : public ScreensTest {
protected:
    // A stage whose board holds `got` with `movesLeft` to play.
    std::shared_ptr<TestStage> finishedStage(int id, const std::map<int, ItemTargetCount>& got, int movesLeft) {
        auto s = openAndSettle(id);
        // The counters are written after the stage has settled, so they replace whatever opening
        // the stage left there. The whole map is replaced: a goal type missing from `got` has no
        // entry at all.
        s->fruitChessBox->cb_HadGetItemTargets = got;
        s->fruitChessBox->cb_remainNumberOfTurns = movesLeft;
        return s;
    }
    std::shared_ptr<FruitGameGotLayer> win(int id, const std::map<int, ItemTargetCount>& got, int movesLeft) {
        auto s = finishedStage(id, got, movesLeft);
        s->boardFlow->settled = true;  // as the settlement does before its result screen
        s->boardFlow->GameWin();
        app->step();
        return find<FruitGameGotLayer>();
    }
    std::shared_ptr<GiveUpOffer> lose(int id, const std::map<int, ItemTargetCount>& got) {
        // A lost stage has no moves left, so only the collected goals vary between callers.
        auto s = finishedStage(id, got, 0);
        s->boardFlow->settled = true;
        s->boardFlow->GameLose();
        app->step();
        // The classic and the boss offer both derive from `GiveUpOffer`, so this finds either.
        // Cases that check fields of one kind cast the result down.
        return find<GiveUpOffer>();
    }
    // The balance is emptied first, so the result is exactly `gems` whatever earlier cases or loop
    // rounds left behind.
    void setGems(long long gems) {
        auto& p = PlayerData::getInstance();
        p.subGolds(p.getGolds());
        p.addGolds(gems);
    }
    // Returns a copy, so a case can keep the record after its stage is gone. The id must exist,
    // because the lookup result is dereferenced unchecked.
    Stage record(int id) { return *StageDataPlayer::instance().stageInfoForId(id); }
    int pendingBoardTimers() { return static_cast<int>(G_testStage->fruitChessBox->timers.pendingCount()); }
    // The event name is the first argument of the call. With no call recorded the result is empty,
    // so a comparison with a name fails cleanly instead of reading past the list.
    std::string lastAnalytics() {
        auto calls = ShareKitManger::getInstance().recordedCalls("AnalysisUMData");
        return calls.empty() ? "" : calls.back().args[0];
    }
    int analyticsCount(std::string_view name) {
        int n = 0;
        for (const auto& c : ShareKitManger::getInstance().recordedCalls("AnalysisUMData")) n += c.args[0] == name;
        return n;
    }
};

// Grades records directly, without opening a stage. The percentage is cut down, not rounded: 110
// of 92 units is 119.56, shown as 119. The first star needs 100 percent, while the second and
// third need more than their threshold, so on stage 100 a result of 130 has one star and 131 has
// two.
TEST_F(ResultTest, WinGradingTable) {
    // Stage 10: boss, 18 moves, 92 units, thresholds 100/110/120.
    // Stage 100: classic, 128 units, thresholds 100/130/160.
    struct Case {
        int stage;
        int units;
        int movesLeft;
        // `score` is 100 times the percentage earned on the goals alone, while `shown` also holds
        // the boss bonus for moves left. Three moves on stage 10 add floor(200 * 3 / 18) = 33, so
        // 133 is shown but the score stays 10000.
        int stars, score, shown;
    } cases[] = {
        {10, 92, 1, 2, 10000, 111},  // 100 + floor(200 / 18)
        {10, 92, 3, 3, 10000, 133},
        {10, 92, 0, 1, 10000, 100},
        {10, 110, 0, 2, 11900, 119},   // no moves left: graded on the goals alone
        {100, 128, 5, 1, 10000, 100},  // classic: moves left add nothing
        {100, 150, 0, 1, 11700, 117},
        {100, 166, 0, 1, 12900, 129},
        {100, 167, 0, 1, 13000, 130},  // reaching a threshold is not yet the next star
        {100, 168, 0, 2, 13100, 131},
        {100, 206, 0, 2, 16000, 160},
        {100, 207, 0, 3, 16100, 161},
        {1, 27, 4, 0, 9000, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " with " << c.units << " units");
        const Stage s = record(c.stage);
        const auto grade = gradeWin(s, collectedUnits(s, c.units), c.movesLeft, s.level.numberOfTurns);
        EXPECT_EQ(grade.stars, c.stars);
        EXPECT_EQ(grade.score, c.score);
        EXPECT_EQ(grade.percent, c.shown);
    }
}

// The wins run in order on the same player data, and each expectation depends on the ones before.
// Two stars pay 125 once, repeating them pays nothing, one star is below the best and pays
// nothing, and the rise to three stars pays 250.
TEST_F(ResultTest, WinScreenRecordsStarsAndPaysOnlyForAnImprovement) {
    struct Case {
        int movesLeft;
        int stars;
        int reward;
    } wins[] = {{1, 2, 125}, {1, 2, 0}, {0, 1, 0}, {3, 3, 250}};
    const Stage s = record(10);
    for (const auto& w : wins) {
        SCOPED_TRACE(w.movesLeft);
        // Read before the win, because the reward is already in the balance by the time the screen
        // is found.
        const long long coins = PlayerData::getInstance().getBeans();
        auto screen = win(10, collectedShare(s, 100), w.movesLeft);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->layoutName, "boss_chenggong");
        EXPECT_EQ(screen->starLevel, w.stars);
        EXPECT_EQ(text(screen->lb_reward.get()), std::to_string(w.reward));
        EXPECT_EQ(text(screen->lb_score.get()), "10000");
        EXPECT_EQ(PlayerData::getInstance().getBeans(), coins + w.reward);
        // The stored figure is the best result, not the latest. Only the third win has no moves
        // left: it earns one star, but the stored two must stay, hence max(1, 2) = 2.
        EXPECT_EQ(StageDataPlayer::instance().StageStarInfo(10), std::max(w.stars, w.movesLeft == 0 ? 2 : w.stars));
        EXPECT_EQ(screen->sp_star2->isVisible(), w.stars >= 2);
        EXPECT_EQ(screen->sp_star3->isVisible(), w.stars >= 3);
        // Screen and stage both go before the next round, since `find` returns the first match and
        // could otherwise pick up the previous win screen. Stars and coins stay.
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->step();
    }
}

// The shown figure climbs at 200 a second, so 111 takes 0.555 s. After 0.3 s it must still be on
// its way, and after 1.8 s both the count and the star effects are over. Two stars mean two sounds
// and an empty third particle node.
TEST_F(ResultTest, StarsGetTheirSoundAndParticlesAndTheFigureCountsUp) {
    const Stage s = record(10);
    auto screen = win(10, collectedShare(s, 100), 1);
    ASSERT_TRUE(screen);
    EXPECT_LT(std::stoi(text(screen->lb_proportion.get())), 10) << "counting starts from 0";
    app->advance(0.3f);
    EXPECT_LT(std::stoi(text(screen->lb_proportion.get())), 111) << "111 takes 0.555 s";
    app->advance(1.5f);
    EXPECT_EQ(text(screen->lb_proportion.get()), "111");
    EXPECT_EQ(effectsPlayed(CommonUtils::ef_achieve_star), 2);
    EXPECT_EQ(screen->particle_star1->getChildrenCount(), 1u);
    EXPECT_EQ(screen->particle_star2->getChildrenCount(), 1u);
    EXPECT_EQ(screen->particle_star3->getChildrenCount(), 0u);
}

// The test's pointer keeps the screen object alive after its layer was closed, and the callbacks
// are called by hand as a late star animation would. They must then play no sound.
TEST_F(ResultTest, StarCallbacksAfterLeavingDoNothing) {
    const Stage s = record(1);
    auto screen = win(1, collectedShare(s, 130), 0);
    tapOutlet(*screen, "btn_close");
    screen->star1Callback();
    screen->star3Callback();
    EXPECT_EQ(effectsPlayed(CommonUtils::ef_achieve_star), 0);
}

TEST_F(ResultTest, NextAndCloseLeaveForTheMapAndOnlyNextIsReported) {
    for (const char* button : {"btn_next", "btn_close"}) {
        SCOPED_TRACE(button);
        // The counts below are absolute, so calls recorded in the previous round would add to
        // them.
        ShareKitManger::getInstance().clearRecordedCalls();
        auto screen = win(1, collectedShare(record(1), 100), 3);
        ASSERT_TRUE(screen);
        // A second owner for the stage, so that its board can still be inspected after the screen
        // has left for the map.
        auto stage = G_testStage;
        // Without a running timer beforehand, the zero expected after the tap would prove nothing.
        ASSERT_GT(pendingBoardTimers(), 0);
        tapOutlet(*screen, button);
        EXPECT_EQ(stage->fruitChessBox->timers.pendingCount(), 0u) << "the board stopped before leaving";
        EXPECT_TRUE(onTheMap());
        EXPECT_EQ(analyticsCount("next_stage"), std::string(button) == "btn_next" ? 1 : 0);
        G_testStage.reset();
        app->step();
    }
}

// A replay does not start a stage by itself. It opens the level start as a child of the finished
// stage, and only the play button there takes a heart and replaces the stage.
TEST_F(ResultTest, ReplayFromTheWinScreenOpensTheLevelStartOverTheFinishedStage) {
    auto screen = win(3, collectedShare(record(3), 100), 2);
    auto finished = G_testStage;
    tapOutlet(*screen, "btn_try");
    EXPECT_EQ(lastAnalytics(), "retry_stage");
    ASSERT_TRUE(screen->layer);
    EXPECT_EQ(screen->layer->getChildrenCount(), 0u) << "the win screen's content and shield are gone";
    EXPECT_EQ(finished->fruitChessBox->timers.pendingCount(), 0u);
    auto levelStart = find<MissionStartLayer>();
    ASSERT_TRUE(levelStart);
    EXPECT_EQ(levelStart->layer->getParent(), finished->layer);
    EXPECT_EQ(levelStart->layer->getLocalZOrder(), 2);
    const int hearts = PlayerData::getInstance().getHearts().hearts;
    tapOutlet(*levelStart, "_tBtn_play");
    // `finished` still holds the old stage, so its address cannot be reused and the comparison
    // does show that a new stage was made.
    ASSERT_NE(G_testStage, finished);
    EXPECT_EQ(G_testStage->stageId, 3);
    EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"TestStage"});
    EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, hearts - 1);
}

TEST_F(ResultTest, ReplayWithNoHeartLeftGoesToTheMapWithTheLivesPurchase) {
    // Past stage 1, so the map opens without the level start of stage 1.
    StageDataPlayer::instance().clearOneStage(1, 3);
    auto screen = win(3, collectedShare(record(3), 100), 2);
    auto& p = PlayerData::getInstance();
    // Hearts are emptied only after the win screen is up, so the replay tap is the first step to
    // meet an empty count.
    p.subHearts(p.getHearts().hearts);
    tapOutlet(*screen, "btn_try");
    EXPECT_FALSE(find<MissionStartLayer>());
    EXPECT_EQ(ScreenProbe::screens(), (std::vector<std::string>{"Map", "PurchasePropsItemLayer"}));
    auto lives = std::dynamic_pointer_cast<PurchasePropsItemLayer>(ScreenProbe::topDialogLayer());
    ASSERT_TRUE(lives);
    EXPECT_EQ(lives->PropsType, Constants::PropsNameHearts);

    // Bought there, the hearts show on the map's bar at once, not at its next entry.
    auto map = Map::existing();
    ASSERT_TRUE(map);
    EXPECT_EQ(text(map->lb_hearts.get()), "0");
    setGems(100);
    tapOutlet(*lives, "tBtn_buy");
    EXPECT_EQ(p.getHearts().hearts, 5);
    EXPECT_EQ(text(map->lb_hearts.get()), "5");
    EXPECT_EQ(text(map->lb_time.get()), "00:00");
    // Compared with the player's balance instead of a fixed number, so the case checks that the
    // bar is current without depending on the price. The line after it confirms that something was
    // charged.
    EXPECT_EQ(text(map->lb_diamon.get()), std::to_string(p.getGolds()));
    EXPECT_LT(p.getGolds(), 100);
}

// The banner has to be the top dialog while it stands, and the win screen may appear only after
// it. The final check also shows that the grade gets through: all goals met on this classic stage
// give one star despite the four moves left.
TEST_F(ResultTest, TheBannerShieldsTheBoardThenOpensTheWinScreen) {
    auto s = finishedStage(1, collectedShare(record(1), 100), 4);
    s->boardFlow->GameFinishTips();
    app->step();
    auto banner = find<FarmGameFinishTipsLayer>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(text(banner->lb_levelDone.get()), "Level Completed");
    EXPECT_EQ(ScreenProbe::topDialog(), "FarmGameFinishTipsLayer");
    EXPECT_FALSE(find<FruitGameGotLayer>());
    app->advance(2.2f);
    EXPECT_FALSE(find<FarmGameFinishTipsLayer>());
    auto screen = find<FruitGameGotLayer>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->starLevel, 1);
}

TEST_F(ResultTest, ContinuePriceRisesWithEachContinueBought) {
    // The price is 9 plus 3 for each continue already bought, held at 21 from the fifth offer on:
    // n = 3 gives 18, n = 4 gives 21, and n = 5 would be 24 but stays 21.
    const int prices[] = {9, 12, 15, 18, 21, 21, 21};
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(n);
        auto s = openAndSettle(1);
        // The count is set directly, so each price is tested without paying for the continues
        // before it.
        s->fruitChessBox->cb_revivalCount = n;
        s->boardFlow->GameLose();
        app->step();
        auto offer = find<GiveUpOffer>();
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->consumeGolds, prices[n]);
        EXPECT_EQ(text(offer->lb_beans.get()), std::to_string(prices[n]));
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->step();
    }
}

TEST_F(ResultTest, GoalRowsShowCollectedOverRequiredInRedOrGreen) {
    auto s = openAndSettle(1);
    // Only this board's copy of the record is changed, to fill all four rows. The stage opened
    // further down has its own goals again.
    s->fruitChessBox->stageInfoData.level.itemTargets = {{1, 23}, {2, 23}, {3, 23}, {4, 23}};
    // One goal over its amount, one short, one exactly met and one far short. Meeting the amount
    // exactly counts as done, so 23/23 must be green.
    s->fruitChessBox->cb_HadGetItemTargets = {{1, {30, 1}}, {2, {20, 2}}, {3, {23, 3}}, {4, {5, 4}}};
    s->boardFlow->GameLose();
    app->step();
    auto offer = std::dynamic_pointer_cast<FarmGameGiveUpLayer>(find<GiveUpOffer>());
    ASSERT_TRUE(offer);
    const char* texts[] = {"30/23", "20/23", "23/23", "5/23"};
    const bool met[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(offer->itemLabels[i]->isVisible());
        EXPECT_EQ(text(offer->itemLabels[i]), texts[i]);
        EXPECT_EQ(offer->itemLabels[i]->getColor(), met[i] ? (engine::Color3B{0, 255, 0}) : (engine::Color3B{255, 0, 0}));
        EXPECT_EQ(offer->statusSprites[i]->getSpriteFrame(), UI::getUISpriteFrame(met[i] ? "yes_s.png" : "no_s.png"));
        // The goal types were set to 1 to 4 in row order, so the picture for row i is that of type
        // i + 1.
        EXPECT_EQ(offer->itemSprites[i]->getSpriteFrame(), UI::getUISpriteFrame(UI::getResFileName(i + 1)));
    }
    mainLayer->removeAllChildren(true);
    G_testStage.reset();
    // Stage 1 has two goals: the other rows stay hidden.
    auto two = std::dynamic_pointer_cast<FarmGameGiveUpLayer>(lose(1, {}));
    ASSERT_TRUE(two);
    // Nothing was collected, so the goal has no entry in the map and must read as zero.
    EXPECT_EQ(text(two->itemLabels[0]), "0/15");
    EXPECT_TRUE(two->itemSprites[1]->isVisible());
    EXPECT_FALSE(two->itemSprites[2]->isVisible());
    EXPECT_FALSE(two->itemLabels[3]->isVisible());
}

// The boss's life is the part of the goals still uncollected, over all goals together: 126 of 200
// units are collected, which is 63 percent, and 37 percent is left.
TEST_F(ResultTest, TheBossOfferShowsTheLifeLeft) {
    auto s = openAndSettle(10);
    s->fruitChessBox->stageInfoData.level.itemTargets = {{2, 100}, {3, 100}};
    s->fruitChessBox->cb_HadGetItemTargets = {{2, {63, 2}}, {3, {63, 3}}};
    s->boardFlow->GameLose();
    app->step();
    auto offer = std::dynamic_pointer_cast<FarmBossGiveUpLayer>(find<GiveUpOffer>());
    ASSERT_TRUE(offer);
    EXPECT_EQ(text(offer->lb_bosslifes.get()), "37%");
    EXPECT_EQ(text(offer->lb_life.get()), "Life");
}

TEST_F(ResultTest, ContinueWithEnoughGemsPaysAndPlaysOnWithFiveMoves) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss);
        // Exactly the price of the first continue, so the purchase must work at the limit and
        // leave a balance of zero.
        setGems(9);
        auto offer = lose(boss ? 10 : 1, {});
        ASSERT_TRUE(offer);
        auto stage = G_testStage;
        tapOutlet(*offer, "btn_continue");
        EXPECT_EQ(PlayerData::getInstance().getGolds(), 0);
        EXPECT_FALSE(find<GiveUpOffer>());
        EXPECT_EQ(stage->fruitChessBox->cb_remainNumberOfTurns, 5);
        EXPECT_EQ(UI::labelText(stage->lb_numOfTurns.get()), "5");
        EXPECT_EQ(stage->boardFlow->getRevivalCount(), 1);
        EXPECT_EQ(lastAnalytics(), "continue_stage_gems");
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->step();
    }
}

// Both ways out of a lost stage, for the classic and the boss offer. The replay goes through the
// level start, and closing that leads to the map, not back to the lost stage.
TEST_F(ResultTest, ReplayAndGiveUpFromAnOffer) {
    for (int id : {1, 10}) {
        SCOPED_TRACE(id);
        auto offer = lose(id, {});
        auto stage = G_testStage;
        // Read after the loss, so the comparison further down measures the replay tap alone.
        const int hearts = PlayerData::getInstance().getHearts().hearts;
        tapOutlet(*offer, "btn_retry");
        EXPECT_EQ(stage->fruitChessBox->timers.pendingCount(), 0u);
        EXPECT_EQ(offer->layer->getChildrenCount(), 0u);
        // The map under the stage may still hold the level start of stage 1.
        auto levelStart = std::dynamic_pointer_cast<MissionStartLayer>(ScreenProbe::topDialogLayer());
        ASSERT_TRUE(levelStart);
        EXPECT_EQ(levelStart->layer->getParent(), stage->layer);
        EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, hearts) << "a replay alone takes no heart";
        tapOutlet(*levelStart, "tBtn_close");
        EXPECT_TRUE(onTheMap());
        G_testStage.reset();
        app->step();

        // The first offer was used up by the replay, so giving up needs a stage lost anew.
        offer = lose(id, {});
        stage = G_testStage;
        // The two layouts name the button for giving up differently.
        tapOutlet(*offer, id == 10 ? "btn_close" : "btn_giveup");
        EXPECT_EQ(stage->fruitChessBox->timers.pendingCount(), 0u);
        EXPECT_TRUE(onTheMap());
        EXPECT_EQ(lastAnalytics(), "giveup_stage");
        EXPECT_EQ(StageDataPlayer::instance().StageStarInfo(id), 0);
        G_testStage.reset();
        app->step();
    }
}

// Eight gems are one short of the first price of 9. The offer must step aside for the shop without
// charging or reviving, then return as the same object with its price and goal counts intact.
TEST_F(ResultTest, ContinueShortOfGemsOpensTheGemShopAndTheOfferComesBackWhole) {
    setGems(8);
    auto offer = lose(1, {{1, {4, 1}}});
    ASSERT_TRUE(offer);
    auto stage = G_testStage;
    tapOutlet(*offer, "btn_continue");
    EXPECT_EQ(PlayerData::getInstance().getGolds(), 8) << "nothing charged";
    EXPECT_EQ(stage->boardFlow->getRevivalCount(), 0) << "nothing revived";
    // The offer counts as gone whether its layer pointer is already empty or the layer is merely
    // detached.
    EXPECT_FALSE(offer->layer && offer->layer->getParent()) << "the offer left the play screen";
    auto shop = find<FarmInBillingPurchaseLayer>();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->layer->getParent(), mainLayer);
    EXPECT_EQ(shop->layer->getLocalZOrder(), 2);

    // The test gives up its own reference, so from here the offer lives only if something in the
    // game owns it. A strong pointer kept here would hide a missing owner.
    std::weak_ptr<GiveUpOffer> weak = offer;
    offer.reset();
    app->stepFrames(3);
    ASSERT_FALSE(weak.expired()) << "the shop keeps the offer while it stands";
    tapOutlet(*shop, "btn_close");
    // The test's hold on the shop goes too, so from here the offer must be kept by its own place
    // on the stage and not through the closed shop.
    shop.reset();
    offer = weak.lock();
    ASSERT_TRUE(offer);
    ASSERT_TRUE(offer->layer);
    EXPECT_EQ(offer->layer->getParent(), stage->layer);
    EXPECT_EQ(text(offer->lb_beans.get()), "9");
    // The 4 collected units were given before the shop opened, so this row shows that the offer
    // came back with its data.
    EXPECT_EQ(text(std::dynamic_pointer_cast<FarmGameGiveUpLayer>(offer)->itemLabels[0]), "4/15");

    // Its buttons answer again once it is back.
    setGems(9);
    app->advance(0.5f);
    tapOutlet(*offer, "btn_continue");
    EXPECT_EQ(PlayerData::getInstance().getGolds(), 0);
    EXPECT_EQ(stage->fruitChessBox->cb_remainNumberOfTurns, 5);
    // Every reference the test holds is dropped and a few frames pass before the check, so an
    // offer still alive afterwards would be held by a leftover owner or a reference cycle.
    offer.reset();
    mainLayer->removeAllChildren(true);
    G_testStage.reset();
    stage.reset();
    app->stepFrames(3);
    EXPECT_TRUE(weak.expired()) << "nothing holds the offer once it is gone";
}

// Each way runs from the regular settlement through the screen's button to the place it ends. Two
// rules hold throughout: the board's timers are stopped before another screen opens, except after
// a continue, and each stage end is reported exactly once.
TEST_F(ResultTest, EveryWayOffAFinishedStageStopsItsBoardFirstAndSettlesItOnce) {
    // What the test does after the first button: nothing more, close or confirm the level start
    // that a replay opens, or lose a second time after a continue.
    enum class Then { Nothing, CloseLevelStart, PlayAgain, LoseAgainAndGiveUp };
    struct Way {
        const char* name;
        int stage;
        bool win;
        const char* button;
        Then then;
        int ends;  // stage ends the flow settles on the way
    } ways[] = {
        {"replay from the win screen, then close", 3, true, "btn_try", Then::CloseLevelStart, 1},
        {"replay from the win screen, then play", 3, true, "btn_try", Then::PlayAgain, 1},
        {"next", 3, true, "btn_next", Then::Nothing, 1},
        {"close the boss win screen", 10, true, "btn_close", Then::Nothing, 1},
        {"replay from the offer, then close", 3, false, "btn_retry", Then::CloseLevelStart, 1},
        {"give up", 3, false, "btn_giveup", Then::Nothing, 1},
        {"give up the boss", 10, false, "btn_close", Then::Nothing, 1},
        {"continue, lose again, give up", 3, false, "btn_continue", Then::LoseAgainAndGiveUp, 2},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        ShareKitManger::getInstance().clearRecordedCalls();
        setGems(9);
        const Stage s = record(w.stage);
        // Keeping `finished` for the whole round is what keeps the `board` reference below valid
        // after the stage has left the screen.
        auto finished = finishedStage(w.stage, w.win ? collectedShare(s, 100) : std::map<int, ItemTargetCount>{}, w.win ? 2 : 0);
        auto& board = *finished->fruitChessBox;
        // Counts the recorded calls that match this stage and a non-zero third argument. It is a
        // lambda so that the count is taken when it is called, after all the steps of the way.
        auto settles = [&] {
            int n = 0;
            for (const auto& c : ShareKitManger::getInstance().recordedCalls("requestStatistics"))
                n += c.args[0] == "1" && c.args[1] == std::to_string(w.stage) && c.args[2] != "0";
            return n;
        };
        finished->boardFlow->loadSettlementGotLayer();
        app->advance(2.5f);  // the banner gives way to the win screen
        auto screen = ScreenProbe::topDialogLayer();
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->className(), w.win ? "FruitGameGotLayer" : w.stage == 10 ? "FarmBossGiveUpLayer" : "FarmGameGiveUpLayer");
        ASSERT_GT(board.timers.pendingCount(), 0u) << "the board still runs under the screen";

        tapOutlet(*screen, w.button);
        if (w.then == Then::LoseAgainAndGiveUp) {
            EXPECT_GT(board.timers.pendingCount(), 0u) << "a continue plays on: the board keeps its timers";
            // The continue granted five moves. Setting them to zero ends the stage again without
            // playing them, and the second settlement is why this way expects two.
            board.cb_remainNumberOfTurns = 0;
            finished->boardFlow->loadSettlementGotLayer();
            app->step();
            auto again = find<GiveUpOffer>();
            ASSERT_TRUE(again);
            // One continue has been bought by now, so the price has risen from 9 to 12.
            EXPECT_EQ(again->consumeGolds, 12);
            tapOutlet(*again, "btn_giveup");
        }
        EXPECT_EQ(board.timers.pendingCount(), 0u) << "stopped before anything else opens";
        if (w.then == Then::CloseLevelStart || w.then == Then::PlayAgain) {
            auto levelStart = std::dynamic_pointer_cast<MissionStartLayer>(ScreenProbe::topDialogLayer());
            ASSERT_TRUE(levelStart);
            EXPECT_EQ(levelStart->layer->getParent(), finished->layer) << "over the finished stage";
            tapOutlet(*levelStart, w.then == Then::PlayAgain ? "_tBtn_play" : "tBtn_close");
        }
        // A long wait, so that any delayed action left over from the finished stage would have
        // time to restart timers or report the end again.
        app->advance(30);
        EXPECT_EQ(board.timers.pendingCount(), 0u) << "nothing of the finished board comes back";
        EXPECT_EQ(settles(), w.ends);
        if (w.then == Then::PlayAgain) {
            EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"TestStage"});
            EXPECT_NE(G_testStage, finished);
        } else {
            EXPECT_TRUE(onTheMap());
        }
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->step();
    }
}

// The finger is shown while the furthest stage is at most 10, whichever stage is being played: the
// win screen and the offer use stage 3 in both rounds. A null button marks the screen that never
// has a finger.
TEST_F(ResultTest, TheFingerPointsTheWayUpToStageTenAndNeverOnTheBossOffer) {
    struct Screen {
        const char* name;
        const char* button;
        engine::Vec2 offset;
    } screens[] = {
        {"level start", "_tBtn_play", {30, -50}},
        {"win screen", "btn_next", {30, -30}},
        {"offer", "btn_retry", {30, -30}},
        {"boss offer", nullptr, {}},
    };
    for (int furthest : {10, 11}) {
        reachStage(furthest);
        for (const Screen& sc : screens) {
            SCOPED_TRACE(testing::Message() << sc.name << " with the furthest stage " << furthest);
            std::shared_ptr<LayoutLayer> screen;
            const std::string name = sc.name;
            if (name == "level start")
                screen = MissionStartLayer::open(mainLayer, 7);
            else if (name == "win screen")
                screen = win(3, collectedShare(record(3), 100), 2);
            else
                screen = lose(name == "offer" ? 3 : 10, {});
            ASSERT_TRUE(screen);
            // The finger is recognised by its drawing order of 1500 among the layer's direct
            // children. Collecting all matches also catches a finger added twice.
            std::vector<const engine::Node*> fingers;
            for (const auto& c : screen->layer->getChildren())
                if (c->getLocalZOrder() == 1500) fingers.push_back(c.get());
            const bool shown = sc.button && furthest <= 10;
            ASSERT_EQ(fingers.size(), shown ? 1u : 0u);
            if (shown) {
                // The finger's place is that of the button's parent node plus the offset. With the
                // parent at (320, 200), the win screen's finger stands at (350, 170).
                const auto at = screen->outletNode(sc.button)->getParent()->getPosition();
                EXPECT_EQ(fingers[0]->getPosition(), (engine::Vec2{at.x + sc.offset.x, at.y + sc.offset.y}));
            }
            mainLayer->removeAllChildren(true);
            G_testStage.reset();
            app->step();
        }
    }
}

// A stage won with moves left ends in hero mode, whose star border stays
// on the board, sparkling, under the win screen. At rest the window must
// redraw only what moves (the border's strips along the board's edges and
// the finger), not the whole picture between them.
TEST_F(ResultTest, TheWinScreenAtRestRedrawsOnlyWhatMovesOnIt) {
    auto stage = openAndSettle(8);
    FruitChessBox& board = *stage->fruitChessBox;
    // The amounts are set to exactly what is required. The stage does not end on that alone, so
    // the loop below still has to make a move.
    for (const auto& goal : stage->stageInfoData.level.goals()) board.cb_HadGetItemTargets[goal.type] = {goal.amount, goal.type};
    board.cb_remainNumberOfTurns = 4;
    // The goals are met at the first move; hero mode then has the player
    // finish the moves left.
    for (int t = 0; t < 60 * 60 && !find<FruitGameGotLayer>(); ++t) {
        // A swap is tried only with the board unlocked, the last round over and a move left. In
        // all other frames the loop just lets the game run on.
        if (!board.getLockScreen() && board.cb_turnOnceRound && board.cb_remainNumberOfTurns > 0)
            if (const auto swap = firstPlainClearingSwap(board)) dragPiece(board, swap->first, swap->second);
        app->step();
    }
    ASSERT_TRUE(find<FruitGameGotLayer>());
    app->advance(6);  // the screen's own animation and star sparkles are over

    auto window = engine::Renderer::createSoftware(320, 568);
    double most = 0;
    for (int frame = 0; frame < 90; ++frame) {
        app->step();
        app->director().signScene(*window);
        window->drawSignedPicture(false);
        // The first picture is drawn whole; it decodes the pixels that tell
        // the next one what the panel hides.
        if (frame < 2) continue;
        double share = 0;
        // Adds up the redrawn rectangles as a share of the 320 by 568 window: a strip 320 wide and
        // 57 high is about 0.1. Overlapping parts count twice, so the sum can only overstate the
        // area redrawn.
        for (const auto& part : window->pictureParts()) share += part.size.width * part.size.height / (320.0 * 568.0);
        // The worst single frame is kept, since an average over the 88 measured frames could hide
        // one full redraw.
        most = std::max(most, share);
    }
    // The lower bound gives the upper one its meaning: if nothing was redrawn at all, the limit of
    // 0.35 would hold without testing anything.
    EXPECT_GT(most, 0.0) << "the border sparkles";
    EXPECT_LT(most, 0.35) << "a frame redrew most of the picture";
}
