// The game played from a fresh start through the map with taps and drags
// only: a small solver picks the swaps, the tutorials' steps are followed,
// and the saved records are read back at the end.

#include "ScreensFixture.h"

#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "frame/UI.h"
#include "screens/FarmBossGiveUpLayer.h"
#include "screens/BossBeans.h"
#include "screens/FarmGameFinishTipsLayer.h"
#include "screens/FarmGameGiveUpLayer.h"
#include "screens/FruitGameGotLayer.h"
#include "screens/GameStartUp.h"
#include "screens/Map.h"
#include "screens/MapScrollLayer.h"
#include "screens/MissionStartLayer.h"
#include "stage/StageDriving.h"
#include "testkit/GamePlayerTouches.h"
#include "testkit/HeadlessFlow.h"

// Drives whole stages through the map, the level start, the board and the end screens, and
// compares hearts, coins, stars and progress before and after. startTheGame builds the map,
// levelStartOf waits for a stage's dialog, and playStage plays until a win screen or a give-up
// offer is up. The helpers for the board read the running stage from G_testStage, so a test must
// tap Play and see that pointer set before it calls them.
class GameLoopTest : public ScreensTest {
protected:
    // Runs just the createMap step of the start-up on the fixture's mainLayer, then lets one
    // second pass before the test looks at the map.
    void startTheGame() {
        auto steps = gameStartUpSteps();
        steps.createMap(mainLayer);
        app->advance(1);
    }
    engine::Vec2 cellPoint(int cell) const { return cellOnScreen(*G_testStage, cell); }
    // Waits for the level start of `stageId` (the map's walk takes a while).
    std::shared_ptr<MissionStartLayer> levelStartOf(int stageId) {
        // Waits at most 100 rounds of 0.1 s, ten seconds of game time. A level start open for
        // another stage does not count, so the wait goes on past it.
        for (int i = 0; i < 100; ++i) {
            if (auto d = find<MissionStartLayer>(); d && d->stageId == stageId) return d;
            app->advance(0.1f);
        }
        // The failed wait is reported by the caller, which asserts on the pointer before using it.
        return nullptr;
    }
    // Plays the running stage until it ends; true for a win screen.
    bool playStage(bool tryToLose = false) {
        // Copied up front, so that the failure message below does not depend on G_testStage still
        // being set.
        const int id = G_testStage->stageId;
        // Up to 600 rounds of half a second, 300 s of game time. The end screens are looked for
        // before each move, so no drag is made once one is up.
        for (int i = 0; i < 600; ++i) {
            if (find<FarmGameFinishTipsLayer>()) sawBanner = true;
            if (find<FruitGameGotLayer>()) return true;
            // A timeout also returns false, but it records a failure as well, so a test that
            // expects a loss cannot pass on a stage that never ended.
            if (find<GiveUpOffer>()) return false;
            const bool tutorial = followTutorialStep(*app, *G_testStage);
            // The solver moves only when no tutorial step was followed, the board is unlocked and
            // no dialog is open. In other rounds, or when goalSwap finds nothing, time just
            // passes.
            if (!tutorial && !G_testStage->fruitChessBox->getLockScreen() && ScreenProbe::topDialog().empty()) {
                if (auto move = goalSwap(*G_testStage->fruitChessBox, openGoals(*G_testStage), tryToLose))
                    driving::drag(*app, cellPoint(move->first), cellPoint(move->second));
            }
            app->advance(0.5f);
        }
        ADD_FAILURE() << "stage " << id << " did not end";
        return false;
    }
    // A missing picture is a fatal failure, but it returns from this helper only; the calling test
    // runs on.
    void shoot(const std::string& name) {
        auto picture = engine::renderRunningScene();
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->savePng(artifactPath("loop_" + name + ".png")));
    }
    // Set by playStage when a round finds the banner, and not cleared again within a test.
    bool sawBanner = false;
};

TEST_F(GameLoopTest, StagesOneToThreeFromAFreshStartWithTapsOnly) {
    startTheGame();
    // Kept outside the saved data, to be compared with what is read back after the reload.
    std::map<int, int> stars;
    long long rewards = 0;
    const long long coinsAtStart = PlayerData::getInstance().getBeans();
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        auto start = levelStartOf(id);
        ASSERT_TRUE(start) << "the level start of stage " << id << " opens on the map";
        // Read while the dialog is open and before Play, so the check below sees the one heart
        // that Play takes.
        const int hearts = PlayerData::getInstance().getHearts().hearts;
        tapOutlet(*start, "_tBtn_play");
        ASSERT_TRUE(G_testStage);
        ASSERT_EQ(G_testStage->stageId, id);
        EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, hearts - 1);
        ASSERT_TRUE(playStage());
        auto win = find<FruitGameGotLayer>();
        app->advance(1.5f);
        stars[id] = win->starLevel;
        rewards += win->reward;
        EXPECT_GE(win->starLevel, 1);
        EXPECT_GT(win->reward, 0) << "a first win pays";
        // The next round relies on this tap: back on the map, the level start of the following
        // stage opens without a tap on its button.
        tapOutlet(*win, "btn_next");
        EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"Map"});
    }
    const long long coins = PlayerData::getInstance().getBeans();
    const int hearts = PlayerData::getInstance().getHearts().hearts;
    // A lower bound, so coins gained besides the win rewards do not fail it.
    EXPECT_GE(coins, coinsAtStart + rewards);
    EXPECT_EQ(hearts, 5) << "each win gives back the heart its start took";

    // What was saved is what the game shows.
    PlayerData::resetInstance();
    // Both singletons are dropped before either is read again, so the values below come from the
    // saves. GV_Instance holds plain pointers to them and must be pointed at the new instances.
    StageDataPlayer::dropInstance();
    GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
    GV_Instance.playerData = &PlayerData::getInstance();
    // Stages 1 to 3 are won, so the furthest stage is 4.
    EXPECT_EQ(StageDataPlayer::instance().getCurentStageId(), 4);
    for (const auto& [id, n] : stars) EXPECT_EQ(StageDataPlayer::instance().StageStarInfo(id), n) << "stage " << id;
    EXPECT_EQ(PlayerData::getInstance().getBeans(), coins);
    EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, hearts);
}

TEST_F(GameLoopTest, ABossStageTappedOnTheMapLostAndGivenUpCostsItsHeart) {
    // Comes before startTheGame, so the map is built with stage 10 already reached.
    reachStage(10);
    startTheGame();
    // Stage 1 without three stars greets the player with its level start.
    if (auto first = find<MissionStartLayer>()) tapOutlet(*first, "tBtn_close");
    EXPECT_FALSE(find<MissionStartLayer>());
    auto button = Map::existing()->mapScrollObj->stageButton(10);
    ASSERT_TRUE(button);
    tap(button);
    auto start = levelStartOf(10);
    ASSERT_TRUE(start) << "a tap on the stage's button opens its level start";
    const int hearts = PlayerData::getInstance().getHearts().hearts;
    tapOutlet(*start, "_tBtn_play");
    // The level start holds the bonus dialog weakly; the lock fails if Play did not open one.
    auto bonus = start->bossBeans.lock();
    ASSERT_TRUE(bonus);
    tapOutlet(*bonus, "tBtn_free");
    ASSERT_TRUE(G_testStage);
    EXPECT_EQ(G_testStage->bonusCount, 0);
    // Passing true asks the solver for swaps that do not help the goals, so the moves should run
    // out.
    ASSERT_FALSE(playStage(true));
    auto offer = find<FarmBossGiveUpLayer>();
    ASSERT_TRUE(offer);
    tapOutlet(*offer, "btn_close");
    EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"Map"});
    EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, hearts - 1);
    EXPECT_EQ(StageDataPlayer::instance().StageStarInfo(10), 0);
    EXPECT_EQ(StageDataPlayer::instance().getCurentStageId(), 10);
}

TEST_F(GameLoopTest, WinStageOneWalkToStageTwoLoseItAndGiveUp) {
    startTheGame();
    auto start = levelStartOf(1);
    ASSERT_TRUE(start) << "the first entry greets the player with stage 1";
    shoot("1_levelstart");
    tapOutlet(*start, "_tBtn_play");
    ASSERT_TRUE(G_testStage);
    shoot("2_stage1");
    ASSERT_TRUE(playStage());
    EXPECT_TRUE(sawBanner) << "the level-completed banner comes before the win screen";
    auto win = find<FruitGameGotLayer>();
    app->advance(1.5f);
    shoot("3_win");
    EXPECT_GE(win->starLevel, 1);
    EXPECT_EQ(UI::labelText(win->lb_reward.get()), std::to_string(win->reward));
    EXPECT_GT(win->reward, 0);
    EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, 5);

    tapOutlet(*win, "btn_next");
    EXPECT_TRUE(onTheMap());
    auto& levels = *Map::existing()->mapScrollObj;
    // A copy, not a reference, so it can be compared with the avatar's place after the walk has
    // begun.
    const engine::Vec2 early = levels.headLayer->getPosition();
    app->advance(0.25f);
    shoot("4_walk");
    EXPECT_NE(levels.headLayer->getPosition(), early) << "the avatar walks";
    EXPECT_NE(levels.headLayer->getPosition(), levels.getCurStageButtonPos(2)) << "half-way there";
    start = levelStartOf(2);
    ASSERT_TRUE(start) << "the walk ends in the level start of stage 2";
    EXPECT_EQ(levels.headLayer->getPosition(), levels.getCurStageButtonPos(2));
    shoot("5_levelstart2");

    tapOutlet(*start, "_tBtn_play");
    ASSERT_TRUE(G_testStage);
    ASSERT_EQ(G_testStage->stageId, 2);
    // The win brought the hearts back to 5, and this start takes one.
    EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, 4);
    // Stage 2 is all but unlosable in 22 moves: its last move comes at once.
    G_testStage->fruitChessBox->cb_remainNumberOfTurns = 1;
    // The stage is given the same count as the board, so both stand at one move left.
    G_testStage->updateNumOfTurns(1);
    ASSERT_FALSE(playStage(true));
    auto offer = find<FarmGameGiveUpLayer>();
    ASSERT_TRUE(offer);
    shoot("6_offer");
    tapOutlet(*offer, "btn_giveup");
    EXPECT_TRUE(onTheMap());
    app->advance(1);  // the map's appear timeline
    shoot("7_map");
    EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, 4) << "the lost stage keeps the heart its start took";
    EXPECT_EQ(UI::labelText(Map::existing()->lb_hearts.get()), "4");
    EXPECT_EQ(StageDataPlayer::instance().StageStarInfo(2), 0);
    EXPECT_EQ(StageDataPlayer::instance().getCurentStageId(), 2);
}
