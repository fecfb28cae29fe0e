// Building a stage: goals, moves, bars, boosters, terrain, bridge calls.

#include "StageFixture.h"

#include "engine/log.h"
#include "engine/sprite.h"
#include "view/EffectNode.h"
#include "frame/UI.h"

namespace {
std::string text(engine::Node* n) { return UI::labelText(n); }

int countPieces(const FruitChessBox& b, int code) {
    int n = 0;
    for (int i = 1; i <= 64; ++i) n += b.cb_cgArray[i].item.cg_value == code;
    return n;
}
}  // namespace

// On a boss stage the goals show no count labels, and the bar stands for health, which starts at
// 100 where a classic bar starts at 0.
TEST_F(StageTest, BossStageTenShowsGoalsMovesAndBoar) {
    auto s = open(10);
    std::vector<int> types;
    for (const auto& p : s->tab_itemPosList) types.push_back(p.type);
    EXPECT_EQ(types, (std::vector<int>{2, 3, 4, 5, 801}));
    EXPECT_EQ(s->targetfruittotal, 92);
    EXPECT_EQ(s->gameMode, "meadrun_boss");
    for (auto* label : s->tab_itemTargetLabelList) EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(s->tab_targetShakeNodes.size(), 4u);
    EXPECT_NE(s->sp_boss->getParent()->getChildByTag(9494), nullptr);
    EXPECT_EQ(text(s->lb_bossBlood.get()), "100");
    EXPECT_EQ(text(s->lb_bossBloodUnit.get()), "%");
    EXPECT_EQ(text(s->lb_numOfTurns.get()), std::to_string(s->stageInfoData.level.numberOfTurns));
    ASSERT_TRUE(s->barTimer);
    EXPECT_FLOAT_EQ(s->barTimer->getPercentage(), 100);
    EXPECT_TRUE(s->tab_StarList.empty());
}

TEST_F(StageTest, ClassicStageHundredShowsCountsStarsAndEmptyBar) {
    auto s = open(100);
    const std::vector<std::string> expected = {"0/8", "0/40", "0/40", "0/40"};
    ASSERT_EQ(s->missionOrder, (std::vector<int>{701, 6, 3, 4}));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(s->tab_itemTargetLabelList[i]->isVisible());
        EXPECT_EQ(text(s->tab_itemTargetLabelList[i]), expected[i]);
    }
    // 8 + 40 + 40 + 40, the sum of the four counts above.
    EXPECT_EQ(s->targetfruittotal, 128);
    EXPECT_EQ(s->gameMode, "meadrun_classic");
    EXPECT_EQ(text(s->lb_bossBlood.get()), "0");
    EXPECT_FLOAT_EQ(s->barTimer->getPercentage(), 0);
    ASSERT_EQ(s->tab_bgStarList.size(), 3u);
    for (auto* star : s->tab_bgStarList) EXPECT_TRUE(star->isVisible());
    for (auto* star : s->tab_StarList) EXPECT_FALSE(star->isVisible());
    // The global keeps an address, not a copy, so opening a stage must point it at that stage's
    // own logic.
    EXPECT_EQ(G_friuteEliminate, &s->boardFlow->logic);
}

TEST_F(StageTest, HeldBoostersAreSpentAndNoneSpendsNothing) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        auto& bomb = items->getItemByType(202);
        auto& five = items->getItemByType(201);
        while (bomb.getCount().count > 0) bomb.subCount(1);
        while (five.getCount().count > 0) five.subCount(1);
        if (held) {
            bomb.addCount(1);
            five.addCount(1);
        }
        auto s = open(100);
        // The level record keeps its own number, so the five extra moves show in the label and not
        // in numberOfTurns.
        const int turns = s->stageInfoData.level.numberOfTurns;
        EXPECT_EQ(text(s->lb_numOfTurns.get()), std::to_string(held ? turns + 5 : turns));
        EXPECT_EQ(bomb.getCount().count, 0);
        EXPECT_EQ(five.getCount().count, 0);
        EXPECT_EQ(countPieces(*s->fruitChessBox, 999), held ? 1 : 0);
        mainLayer->removeAllChildren(true);
        app->stepFrames(2);
    }
}

TEST_F(StageTest, BridgeHearsTheFurthestStageAndTheBannerHeight) {
    reachStage(20);
    open(3);
    const auto push = ShareKitManger::getInstance().recordedCalls("requestPushApplication");
    ASSERT_FALSE(push.empty());
    // The furthest stage, 20, goes first although stage 3 is the one opened.
    EXPECT_EQ(push.front().args, (std::vector<std::string>{"20", "3"}));
    const auto stats = ShareKitManger::getInstance().recordedCalls("requestStatistics");
    ASSERT_FALSE(stats.empty());
    // The last argument is the flag that is 0 while a tutorial stage is under way.
    EXPECT_EQ(stats.back().args, (std::vector<std::string>{"2", "110", "1"}));
}

TEST_F(StageTest, TerrainStonesAndOutlineRecordFollowTheGround) {
    // Shipped stages with missing, dirt or lawn cells: at least one with each.
    int checked = 0, withTiles = 0;
    // Stops once three fitting stages are checked and at least one of them had tiles; stages with
    // missing cells alone would leave the tile checks without a subject.
    for (int id = 1; id <= 160 && (checked < 3 || withTiles == 0); ++id) {
        const auto stage = StageDataPlayer::instance().stageInfoForId(id);
        bool special = false;
        // A cell can hold several codes, so each is looked at. The table is read before a stage is
        // built, so plain stages are skipped without opening them.
        for (int k = 1; k <= 64; ++k) {
            for (int g : stage->level.cell(k)) special = special || g == 504 || g == 711 || g == 717;
        }
        if (!special) continue;
        SCOPED_TRACE(id);
        ++checked;
        auto s = open(id);
        int tiles = 0, expectedTiles = 0;
        for (int k = 1; k <= 64; ++k) {
            const int g = s->fruitChessBox->cb_cgArray[k].ground();
            const auto [c, r] = TestStage::getXYByIndex(k);
            if (g == 504) {
                EXPECT_TRUE(s->emptyMap.empty && s->emptyMap.empty->count(k));
                // A stone sits at its cell's centre, with the cell number as its z-order: cell 28,
                // column 4 and row 5, is at 3 * 80 + 40 = 280 and 4 * 80 + 40 = 360.
                bool stone = false;
                for (const auto& child : s->baseLayer->getChildren())
                    stone = stone || (child->getLocalZOrder() == k &&
                                      child->getPosition() == engine::Point((c - 1) * 80.f + 40, (r - 1) * 80.f + 40));
                EXPECT_TRUE(stone) << "stone of cell " << k;
            } else {
                expectedTiles += g == 711 || g == 717;
                // Among cells with ground, the record holds just those on the board's edge: cell 1
                // is in it, cell 28 is not.
                EXPECT_EQ(s->emptyMap.friut && s->emptyMap.friut->count(k), TestStage::getBorder(k).flag);
            }
        }
        for (const auto& tile : s->terrainTiles) {
            ASSERT_TRUE(tile->getLayer());
            EXPECT_EQ(tile->getLayer()->getParent(), s->baseLayer.get());
            const auto p = tile->getLayer()->getPosition();
            // Tile layers are placed by a cell's corner, on multiples of 80, unlike the stones at
            // the centre.
            EXPECT_EQ(static_cast<int>(p.x) % 80, 0);
            EXPECT_EQ(static_cast<int>(p.y) % 80, 0);
            ++tiles;
        }
        EXPECT_EQ(tiles, expectedTiles);
        withTiles += tiles > 0;
        mainLayer->removeAllChildren(true);
        app->stepFrames(2);
    }
    // Without these two checks the test would pass when the loop found no stage to look at.
    EXPECT_GT(checked, 0);
    EXPECT_GT(withTiles, 0);
}

TEST_F(StageTest, FifthGoalGetsNoSlotAndIsLogged) {
    auto table = loadStageTableFile(shippedStageTablePath());
    // Stage 100 already fills the four goal slots. The added goal must stay out of the total too:
    // 128, not 138.
    table[100].level.itemTargets.push_back({5, 10});
    StageDataPlayer::resetInstance(table);
    // GV_Instance keeps its own pointer, so it has to be set again after resetInstance.
    GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    auto s = open(100);
    // The sink captures lines by reference and must be removed before that vector goes out of
    // scope.
    engine::setLogSink(nullptr);
    EXPECT_EQ(s->missionOrder, (std::vector<int>{701, 6, 3, 4}));
    EXPECT_EQ(s->targetfruittotal, 128);
    bool logged = false;
    for (const auto& l : lines) logged = logged || l.find("goal 5 has no slot") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(StageTest, LeavingAnyWayStopsTheBoardTimers) {
    auto s = openAndSettle(10);
    int fired = 0;
    // s still holds the stage after its layer is removed, so the timer stays silent because
    // leaving stops it, not because the stage is destroyed. The two seconds below go well past its
    // delay of 1.
    s->fruitChessBox->timers.performWithDelay(1, [&] { ++fired; });
    mainLayer->removeAllChildren(true);  // a retry or the win screen's way back
    app->advance(2);
    EXPECT_EQ(fired, 0);
}

TEST_F(StageTest, StageMusicByModeAndMenuMusicOnLeaving) {
    struct Case {
        int stage;
        const char* music;
    };
    const Case cases[] = {{10, "bgm_boss"}, {75, "bgm_game"}, {100, "bgm_game"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // Each pass starts from an empty record, and the last PlayMusic event wins, so the name
        // checked is the track left playing.
        audio().clear();
        auto s = open(c.stage);
        EXPECT_EQ(s->gameMode, c.stage == 10 ? "meadrun_boss" : "meadrun_classic");
        std::string played;
        float volume = 0;
        for (const auto& e : audio().events()) {
            if (e.kind == engine::RecordingAudio::Kind::MusicVolume) volume = e.volume;
            if (e.kind == engine::RecordingAudio::Kind::PlayMusic) played = e.name;
        }
        EXPECT_NE(played.find(c.music), std::string::npos) << played;
        EXPECT_FLOAT_EQ(volume, 0.3f);
        audio().clear();
        mainLayer->removeAllChildren(true);
        app->stepFrames(2);
        // Emptied so that the stage's own track cannot stand in for the menu music.
        played.clear();
        for (const auto& e : audio().events())
            if (e.kind == engine::RecordingAudio::Kind::PlayMusic) played = e.name;
        EXPECT_NE(played.find("bg_menu"), std::string::npos) << played;
    }
}

TEST_F(StageTest, StageWithoutLevelRecordIsAClearError) {
    auto s = LayoutLayer::create<TestStage>(999, 0);
    try {
        s->createLayer();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("999"), std::string::npos) << e.what();
    }
    // The layer may exist by the time the error is thrown. This test never adds it to mainLayer,
    // so it is cleaned up here.
    if (s->layer) s->layer->cleanup();
}

TEST_F(StageTest, DirtyPiecesOnLawnAreCleanedUnlessIced) {
    auto table = loadStageTableFile(shippedStageTablePath());
    // Both cells hold a dirty piece on lawn, 711. The 502 on cell 22 is the ice that keeps its 8
    // as it is, while the 7 here becomes a 1 with a count of 3.
    table[100].level.cell(20) = {711, 7};
    table[100].level.cell(22) = {502, 711, 8};
    StageDataPlayer::resetInstance(table);
    GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
    auto s = open(100);
    const int moves = s->fruitChessBox->cb_remainNumberOfTurns;
    app->advance(2.6f);
    const auto& cleaned = s->fruitChessBox->cb_cgArray[20].item;
    EXPECT_EQ(cleaned.cg_value, 1);
    EXPECT_EQ(cleaned.cg_count, 3);
    ASSERT_TRUE(cleaned.cg_Sprite);
    EXPECT_TRUE(cleaned.cg_Sprite->isVisible());
    EXPECT_EQ(s->fruitChessBox->cb_cgArray[22].item.cg_value, 8);
    EXPECT_EQ(s->fruitChessBox->cb_remainNumberOfTurns, moves);  // no move spent
}
