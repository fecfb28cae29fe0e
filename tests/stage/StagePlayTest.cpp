// Driving a stage through the play screen: the banner, swaps, the display's
// figures, pause and quit, hero mode.

#include "StageFixture.h"

#include <set>

#include "board/FriuteEliminate.h"
#include "engine/control.h"
#include "stage/HeroShowLayer.h"
#include "frame/UI.h"
#include "stage/WildBoarHitEffect.h"
#include "testkit/GamePlayerTouches.h"
#include "testkit/NodeBox.h"

namespace {
std::string text(engine::Node* n) { return UI::labelText(n); }

constexpr float kBoardY = 176;
engine::Vec2 cellPoint(const TestStage& s, int cell) {
    const auto p = s.fruitChessBox->getXYWithIndex(cell);
    return {p.x, p.y + kBoardY};
}

// A neighbour swap whose first check clears a piece of one of `kinds`.
std::optional<std::pair<int, int>> findMove(FruitChessBox& b, const std::set<int>& kinds) {
    auto movable = [](const ChessCell& c) { return !c.isMissing() && !c.isIced() && c.item.cg_move_status == WAIT_STATUS; };
    FriuteEliminate finder;
    for (int i = 1; i <= 64; ++i) {
        for (int j : {i + 1, i + 8}) {
            if (j > 64 || (j == i + 1 && i % 8 == 0)) continue;
            if (!movable(b.cb_cgArray[i]) || !movable(b.cb_cgArray[j])) continue;
            if (b.cb_cgArray[i].item.cg_value == 999 || b.cb_cgArray[j].item.cg_value == 999) continue;
            std::swap(b.cb_cgArray[i].item, b.cb_cgArray[j].item);
            const auto r = finder.check(&b.cb_cgArray);
            bool hits = false;
            for (const auto& g : r.groups)
                for (int c : g.array) {
                    const int v = b.cb_cgArray[c].item.cg_value;
                    hits = hits || kinds.count(v > 6 && v <= 12 ? v - 6 : v);
                }
            std::swap(b.cb_cgArray[i].item, b.cb_cgArray[j].item);
            if (r.found && hits) return std::make_pair(i, j);
        }
    }
    return std::nullopt;
}

// Dialog layers (full-size Layers) at a depth of a screen's layer.
int countAtDepth(const engine::Node& parent, int z) {
    int n = 0;
    for (const auto& c : parent.getChildren())
        n += c->getLocalZOrder() == z && std::string(c->getTypeName()) == "Layer" && c->getContentSize().height == 1136;
    return n;
}

int arrived(const TestStage& s) {
    int n = 0;
    for (const auto& [type, item] : s.tab_missionItem) n += item.currCount;
    return n;
}
}  // namespace

TEST_F(StageTest, GoalBannerBlocksTouchesUntilItEnds) {
    auto s = open(100);
    app->touchDown(cellPoint(*s, 20));
    app->step();
    app->touchUp(cellPoint(*s, 20));
    app->step();
    EXPECT_EQ(s->CurrentFocusIndex, -1);
    app->advance(2.6f);
    app->touchDown(cellPoint(*s, 20));
    app->step();
    EXPECT_EQ(s->CurrentFocusIndex, 20);
    app->touchUp(cellPoint(*s, 20));
    app->step();
}

TEST_F(StageTest, MatchingSwapSpendsAMoveAndGoalsArrive) {
    for (int id : {100, 10}) {
        SCOPED_TRACE(id);
        auto s = openAndSettle(id);
        std::set<int> kinds(s->missionOrder.begin(), s->missionOrder.end());
        const auto move = findMove(*s->fruitChessBox, kinds);
        ASSERT_TRUE(move);
        const int before = s->fruitChessBox->cb_remainNumberOfTurns;
        app->touchDown(cellPoint(*s, move->first));
        app->step();
        app->touchMove(cellPoint(*s, move->second));
        app->step();
        app->touchUp(cellPoint(*s, move->second));
        app->advance(8);
        EXPECT_EQ(text(s->lb_numOfTurns.get()), std::to_string(before - 1));
        EXPECT_EQ(s->CurrentFocusIndex, -1);
        EXPECT_GT(arrived(*s), 0);
        if (id == 10) {
            EXPECT_LT(s->cb_preWildBoarBlood, 100);
            EXPECT_EQ(text(s->lb_bossBlood.get()), std::to_string(s->cb_preWildBoarBlood));
        } else {
            EXPECT_EQ(text(s->lb_bossBlood.get()), std::to_string(s->missionPercent()));
        }
        mainLayer->removeAllChildren(true);
        app->stepFrames(2);
    }
}

// Level 100: 8 + 40 + 40 + 40 = 128 units; thresholds 100, 130, 160.
TEST_F(StageTest, MissionLabelsStarsAndBarFollowArrivals) {
    auto s = openAndSettle(100);
    s->UpdateItemTargetCount(6, 3);
    EXPECT_EQ(text(s->tab_itemTargetLabelList[1]), "3/40");
    s->UpdateItemTargetCount(6, 37);
    EXPECT_EQ(text(s->tab_itemTargetLabelList[1]), "40/40");
    EXPECT_EQ(s->tab_itemTargetLabelList[1]->getColor().g, 255);
    EXPECT_EQ(s->tab_itemTargetLabelList[1]->getColor().r, 0);
    EXPECT_NE(s->tab_itemTargetLabelList[2]->getColor().r, 0);  // a goal not met keeps its colour
    app->advance(1.1f);
    // 40 of 128: p 31, bar floor(31 / 100 * 50) = 15, no star.
    EXPECT_EQ(text(s->lb_bossBlood.get()), "31");
    EXPECT_NEAR(s->barTimer->getPercentage(), 15, 0.01);
    for (auto* star : s->tab_StarList) EXPECT_FALSE(star->isVisible());

    s->UpdateItemTargetCount(3, 40);
    s->UpdateItemTargetCount(4, 40);
    s->UpdateItemTargetCount(701, 8);  // 128: p 100, one star, bar 50
    app->advance(1.1f);
    EXPECT_EQ(text(s->lb_bossBlood.get()), "100");
    EXPECT_NEAR(s->barTimer->getPercentage(), 50, 0.01);
    EXPECT_TRUE(s->tab_StarList[0]->isVisible());
    EXPECT_FALSE(s->tab_StarList[1]->isVisible());
    s->UpdateItemTargetCount(4, 79);  // 207: p 161, three stars, counts past the totals
    app->advance(1.1f);
    EXPECT_EQ(text(s->tab_itemTargetLabelList[3]), "119/40");
    EXPECT_EQ(text(s->lb_bossBlood.get()), "161");
    for (auto* star : s->tab_StarList) EXPECT_TRUE(star->isVisible());
    EXPECT_NEAR(s->barTimer->getPercentage(), 100, 0.01);
}

// Level 10: goals total 92.
TEST_F(StageTest, BoarLosesHealthByTheFiguresAndShowsTheTurnDamage) {
    auto s = openAndSettle(10);
    struct Step {
        int units, taken, health;
        const char* pose;
    };
    const Step steps[] = {{1, 1, 99, "boss_1"}, {28, 30, 69, "boss_1"}, {1, 1, 68, "boss_2"},
                          {31, 34, 34, "boss_3"}, {31, 34, 0, "boss_3"}, {3, 0, 0, "boss_3"}};
    for (const auto& st : steps) {
        SCOPED_TRACE(st.health);
        EXPECT_EQ(s->updateItemTargetForBoss(2, st.units), st.taken);
        s->WildBoarHittedAnim();
        EXPECT_EQ(s->cb_preWildBoarBlood, st.health);
        EXPECT_EQ(s->cb_currentBossStatus, st.pose);
        app->advance(1.1f);
        EXPECT_NEAR(s->barTimer->getPercentage(), st.health, 0.01);
        EXPECT_EQ(text(s->lb_bossBlood.get()), std::to_string(st.health));
    }
    s->WildBoarSubBloodAnim(12);
    auto* blood = s->wildBoarHitStatus.hitObj->lb_blood.get();
    EXPECT_TRUE(blood->isVisible());
    EXPECT_EQ(text(blood), "-12");
    app->advance(1.2f);
    EXPECT_FALSE(blood->isVisible());
    for (auto* label : s->tab_itemTargetLabelList) EXPECT_FALSE(label->isVisible());
}

TEST_F(StageTest, PauseResumesAndSwitchesAreSaved) {
    auto s = openAndSettle(10);
    const auto children = s->layer->getChildrenCount();
    app->tap({602, 1080});  // pause button
    ASSERT_EQ(s->layer->getChildrenCount(), children + 1);
    EXPECT_EQ(countAtDepth(*s->layer, 2), 1);
    // The board takes no touch under the pause screen.
    app->touchDown(cellPoint(*s, 57));
    app->step();
    app->touchUp(cellPoint(*s, 57));
    app->step();
    EXPECT_EQ(s->CurrentFocusIndex, -1);

    audio().clear();
    app->tap({240, 420});  // music off
    EXPECT_FALSE(PlayerData::getInstance().isBgMusicOn());
    app->tap({240, 420});  // music on: the boss music at the game volume
    EXPECT_TRUE(PlayerData::getInstance().isBgMusicOn());
    bool bossMusic = false;
    for (const auto& e : audio().events())
        bossMusic = bossMusic || (e.kind == engine::RecordingAudio::Kind::PlayMusic && e.name.find("bgm_boss") != std::string::npos);
    EXPECT_TRUE(bossMusic);
    app->tap({400, 420});  // effects off
    EXPECT_FALSE(PlayerData::getInstance().isEffectMusicOn());
    PlayerData::resetInstance();  // read back from the save file
    GV_Instance.playerData = &PlayerData::getInstance();
    EXPECT_FALSE(PlayerData::getInstance().isEffectMusicOn());
    EXPECT_TRUE(PlayerData::getInstance().isBgMusicOn());

    app->tap({320, 690});  // continue
    app->step();
    EXPECT_EQ(s->layer->getChildrenCount(), children);
}

TEST_F(StageTest, QuitConfirmationLeavesForTheMapAndKeepsTheSpentHeart) {
    PlayerData::getInstance().subHearts(1);  // the level start's heart
    const int hearts = PlayerData::getInstance().getHearts().hearts;
    auto s = openAndSettle(100);
    std::weak_ptr<TestStage> weak = s;
    app->tap({602, 1080});  // pause
    app->tap({320, 570});   // exit: the confirmation opens over the pause screen
    ASSERT_FALSE(s->layer->getChildren().empty());
    const auto withConfirm = s->layer->getChildrenCount();
    app->tap({435, 440});  // cancel: back to the pause screen
    EXPECT_EQ(s->layer->getChildrenCount(), withConfirm - 1);
    app->tap({320, 570});  // exit again
    app->tap({205, 440});  // ok
    app->stepFrames(2);
    EXPECT_EQ(screens->maps, 1);
    EXPECT_EQ(mainLayer->getChildrenCount(), 0u);
    EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, hearts);
    G_testStage.reset();
    s.reset();
    app->advance(10);  // nothing of the stage fires any more
    EXPECT_TRUE(weak.expired());
}

// Quitting a stage whose goals are met, before its win screen, still keeps
// the win: the furthest stage moves on, the heart comes back and a bonus
// game's winnings are credited, on disk once the stage has gone. Going to
// the background on the way writes none of it: a kill there loses the whole
// win, never half of it.
TEST_F(StageTest, QuittingAfterTheGoalsAreMetKeepsTheWinAndTheBonusGamesWinnings) {
    struct Case {
        const char* what;
        int stageId;
        int movesLeft;  // some: hero mode; none: a bonus game from stage 3 on, else the win's banner
        bool bonusGame;
        int coinsWon, gemsWon;
    };
    const Case cases[] = {{"in the win's banner", 2, 0, false, 0, 0},
                          {"in hero mode", 3, 6, false, 0, 0},
                          {"in the bonus game", 4, 0, true, 9, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reachStage(c.stageId);
        PlayerData& player = PlayerData::getInstance();
        player.subHearts(1);  // the level start's heart
        const int hearts = player.getHearts().hearts;
        const long long beans = player.getBeans(), golds = player.getGolds();
        auto s = openAndSettle(c.stageId);
        endStageWon(*s, c.movesLeft);
        app->step();
        FruitChessBox& board = *s->fruitChessBox;
        ASSERT_EQ(board.touchPigAct, c.bonusGame);
        board.clickMoney = c.coinsWon;  // as taps on its bubbles or moles would
        board.clickGems = c.gemsWon;
        app->advance(0.5f);
        SaveSlot::writeHeldToDisk();  // to the background and back
        EXPECT_EQ(GF_getTableFromFile(SaveSlot::pathFor("pNormalLayer"), "")["playerHeart"].intOr(0), hearts);
        app->tap({602, 1080});  // pause
        app->tap({320, 570});   // exit
        app->tap({205, 440});   // ok
        app->stepFrames(2);
        EXPECT_EQ(screens->wins, 0);
        ASSERT_FALSE(s->layer->getParent()) << "the stage was left";

        EXPECT_EQ(StageDataPlayer::instance().getCurentStageId(), c.stageId + 1);
        const Value onDisk = GF_getTableFromFile(SaveSlot::pathFor("pNormalLayer"), "");
        EXPECT_EQ(onDisk["playerHeart"].intOr(0), hearts + 1);
        EXPECT_EQ(onDisk["playerBeans"].intOr(0), beans + c.coinsWon);
        EXPECT_EQ(onDisk["playerGolds"].intOr(0), golds + c.gemsWon);
        G_testStage.reset();
    }
}

TEST_F(StageTest, HeroBannerShowsMovesLeftAndHandsTheTurnBack) {
    auto s = openAndSettle(100);
    s->updateNumOfTurns(7);
    int continued = 0;
    s->heroModeStart([&] { ++continued; });
    EXPECT_EQ(countAtDepth(*s->layer, 2), 1);
    auto* btn = s->outlet<engine::Control>("btn_eradicate");
    EXPECT_FALSE(btn->isEnabled());
    EXPECT_FALSE(s->propTapAllowed());
    app->advance(1.0f);
    EXPECT_EQ(continued, 0);
    app->advance(1.2f);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(btn->isEnabled());
    EXPECT_FALSE(s->heroBannerUp);

    // One star on every edge between a live cell and a missing cell or the outside.
    int edges = 0;
    auto& cells = s->fruitChessBox->cb_cgArray;
    for (int k = 1; k <= 64; ++k) {
        if (cells[k].isMissing()) continue;
        const auto udlr = TestStage::getUdlr(k);
        edges += 4 - static_cast<int>(udlr.size());
        for (int d : udlr) edges += cells[k + d].isMissing();
    }
    ASSERT_TRUE(s->particleBatchNode);
    EXPECT_EQ(static_cast<int>(s->particleBatchNode->getChildrenCount()), edges);
    EXPECT_EQ(s->particleBatchNode->getParent(), s->baseLayer.get());
    EXPECT_EQ(s->particleBatchNode->getLocalZOrder(), -2);
}

TEST(HeroBanner, ShowsTheMovesItIsGiven) {
    engine::HeadlessApp app;
    loadStartUpAtlases();
    Localizable::select(0);
    auto banner = LayoutLayer::create<HeroShowLayer>(HeroShowLayer::Record{{}, 7});
    auto layer = banner->createLayer();
    EXPECT_EQ(UI::labelText(banner->lb_leftStep.get()), "7");
    EXPECT_EQ(UI::labelText(banner->lb_hero.get()), "Hero Mode");
    EXPECT_EQ(UI::labelText(banner->lb_descrip.get()), "Finish moves for prize");
    layer->cleanup();
}

TEST(HeroBanner, TheDescriptionSitsInsideTheRibbonAndThePraiseWordBelowIt) {
    engine::HeadlessApp app;
    loadStartUpAtlases();
    Localizable::select(0);
    auto banner = LayoutLayer::create<HeroShowLayer>(HeroShowLayer::Record{{}, 7});
    auto layer = banner->createLayer();
    app.scene()->addChild(layer.get());
    app.advance(0.5f);  // fully open
    const engine::Node* ribbon = banner->lb_descrip->getParent()->getChildren().at(0).get();
    const engine::Rect band = worldBox(*ribbon), text = worldBox(*banner->lb_descrip);
    EXPECT_GE(text.getMinY() - band.getMinY(), 24) << "the description keeps off the ribbon's lower edge";
    // The praise word plays at the board's centre (320, 320 on the board, 176 up the screen), about 90 high.
    EXPECT_GE(band.getMinY(), 320 + kBoardY + 45) << "the praise word lands clear of the banner";
    layer->removeFromParent();
}

TEST_F(StageTest, MeetingTheGoalsWithMovesLeftOpensTheHeroBanner) {
    auto s = openAndSettle(100);
    // Every goal but a little of one is in already.
    auto& got = s->fruitChessBox->cb_HadGetItemTargets;
    for (const auto& t : s->stageInfoData.level.itemTargets)
        if (t.amount) got[t.type] = {t.amount, t.type};
    std::set<int> kinds(s->missionOrder.begin(), s->missionOrder.end());
    const auto move = findMove(*s->fruitChessBox, kinds);
    ASSERT_TRUE(move);
    app->touchDown(cellPoint(*s, move->first));
    app->step();
    app->touchMove(cellPoint(*s, move->second));
    app->step();
    app->touchUp(cellPoint(*s, move->second));
    bool bannerSeen = false;
    for (int i = 0; i < 600 && !bannerSeen; ++i) {
        app->step();
        bannerSeen = s->heroBannerUp;
    }
    ASSERT_TRUE(bannerSeen);
    EXPECT_EQ(countAtDepth(*s->layer, 2), 1);
    EXPECT_FALSE(s->outlet<engine::Control>("btn_eradicate")->isEnabled());
    ASSERT_TRUE(s->particleBatchNode);
    app->advance(6);
    EXPECT_FALSE(s->heroBannerUp);
    EXPECT_EQ(countAtDepth(*s->layer, 2), 0);
}

TEST_F(StageTest, WholeStagesPlayedThroughTheScreenEndInAResult) {
    for (int id : {1, 10, 76}) {
        SCOPED_TRACE(id);
        screens->wins = screens->losses = 0;
        auto s = openAndSettle(id);
        std::set<int> anyKind{1, 2, 3, 4, 5, 6};
        for (int turn = 0; turn < 80 && screens->wins + screens->losses == 0; ++turn) {
            auto& b = *s->fruitChessBox;
            const auto move = b.getLockScreen() || !b.isNormalMode() ? std::nullopt : findMove(b, anyKind);
            if (!move) {
                app->advance(1, 1.0f / 30);
                continue;
            }
            app->touchDown(cellPoint(*s, move->first));
            app->step();
            app->touchMove(cellPoint(*s, move->second));
            app->step();
            app->touchUp(cellPoint(*s, move->second));
            app->advance(6, 1.0f / 30);
        }
        app->advance(20, 1.0f / 30);
        EXPECT_EQ(screens->wins + screens->losses, 1);
        // The counter agrees with the board; a win meets every goal.
        EXPECT_LT(s->fruitChessBox->cb_remainNumberOfTurns, s->stageInfoData.level.numberOfTurns);
        EXPECT_EQ(text(s->lb_numOfTurns.get()), std::to_string(s->fruitChessBox->cb_remainNumberOfTurns));
        if (screens->wins) {
            EXPECT_GE(s->missionPercent(), 100);
        }
        mainLayer->removeAllChildren(true);
        app->stepFrames(2);
    }
}

// Every hit burst fades out by the end of its timeline, also when hits come
// faster than a burst lasts or the turn's damage figure starts under it.
TEST_F(StageTest, BoarHitBurstsFadeOut) {
    auto s = openAndSettle(10);
    auto* hit = s->wildBoarHitStatus.hitNode;
    ASSERT_NE(hit, nullptr);
    engine::Node* burst = nullptr;
    for (const auto& child : hit->getChildren())
        if (child.get() != s->wildBoarHitStatus.hitObj->lb_blood.get()) burst = child.get();
    ASSERT_NE(burst, nullptr);
    for (const float gap : {1.0f, 0.1f, 0.02f}) {
        SCOPED_TRACE(gap);
        for (int k = 1; k <= 4; ++k) {
            s->wildBoarHitStatus.hitObj->PlayHitAnim("hit_" + std::to_string(k));
            app->advance(gap);
        }
        app->advance(1.0f);
        EXPECT_TRUE(!burst->isVisible() || burst->getOpacity() == 0) << int(burst->getOpacity());
    }
    for (int k = 0; k < 30; ++k) {
        s->WildBoarHittedAnim();
        app->advance(0.05f);
        if (k % 10 == 9) s->WildBoarSubBloodAnim(k);
    }
    app->advance(1.5f);
    EXPECT_TRUE(!burst->isVisible() || burst->getOpacity() == 0) << int(burst->getOpacity());
    EXPECT_FALSE(s->wildBoarHitStatus.hitObj->lb_blood->isVisible());
}

// Counts far past their totals stay inside their slots: neighbouring goal
// labels never run into each other, and a short one keeps its size.
TEST_F(StageTest, LongGoalCountsFitTheirSlots) {
    auto s = openAndSettle(100);
    const float shortScale = s->tab_itemTargetLabelList[0]->getScaleX();
    s->UpdateItemTargetCount(701, 1);
    EXPECT_FLOAT_EQ(s->tab_itemTargetLabelList[0]->getScaleX(), shortScale);
    for (int type : {6, 3, 4}) s->UpdateItemTargetCount(type, 119);
    s->UpdateItemTargetCount(701, 1000);
    const auto& labels = s->tab_itemTargetLabelList;
    for (std::size_t k = 0; k + 1 < labels.size(); ++k) {
        SCOPED_TRACE(k);
        const auto a = labels[k]->getBoundingBox(), b = labels[k + 1]->getBoundingBox();
        EXPECT_LT(a.origin.x + a.size.width, b.origin.x) << text(labels[k]) << " runs into " << text(labels[k + 1]);
    }
}
