// The game's own start-up, headless, up to the map: which screen and which
// dialog stand once the splash has made way.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "data/TaskDataPlayer.h"
#include "engine/audio.h"
#include "engine/headless_app.h"
#include "engine/label.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/ScreenProbe.h"
#include "frame/StartUp.h"
#include "screens/GameStartUp.h"
#include "screens/Map.h"
#include "screens/MapScrollLayer.h"
#include "stage/TestStage.h"
#include "testkit/GameWorld.h"
#include "testkit/NodeBox.h"
#include "texts/LanguageType.h"
#include "texts/Localizable.h"

namespace {

class MapStartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<engine::HeadlessApp>();
        audio_ = engine::setAudio(std::make_unique<engine::RecordingAudio>());
        world_.emplace("mapstart");
        app_->platform().directory = world_->saveFolder().slashed();
        Map::dropInstance();
        GF_setStartUpSteps(gameStartUpSteps());
    }
    void TearDown() override {
        Map::dropInstance();
        if (mainLayer) mainLayer->removeAllChildren(true);
        GF_setStartUpSteps({});
        GV_Instance = GameInstance{};
        app_.reset();
        engine::setAudio(std::move(audio_));
        Localizable::select(0);
        mainLayer = nullptr;
        world_.reset();
    }
    void start() {
        GF_main();
        app_->advance(0.3f);
    }

    std::unique_ptr<engine::HeadlessApp> app_;
    std::unique_ptr<engine::Audio> audio_;
    std::optional<GameWorld> world_;
};

// The splash's first frame already speaks the device's language.
TEST_F(MapStartUpTest, TheSplashTaglineIsInTheDevicesLanguage) {
    ASSERT_TRUE(Localizable::select(kLanguageEnglish));
    const std::string english = Localizable::valueFor("LabelTagline");
    for (int code : {kLanguageEnglish, kLanguageJapanese, kLanguageRussian, kLanguageChinese, kLanguageGerman,
                     kLanguageThailand, kLanguageArabic}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        app_->platform().language = code;
        GF_main();
        app_->step();
        const engine::Node* splash = mainLayer->getChildren().front().get();
        auto* tagline = dynamic_cast<const engine::Label*>(splash->getChildByName("tagline"));
        ASSERT_TRUE(tagline);
        EXPECT_EQ(tagline->getString(), Localizable::valueFor("LabelTagline"));
        // Arabic has no table of its own and gets English.
        if (code != kLanguageEnglish && code != kLanguageArabic) {
            EXPECT_NE(tagline->getString(), english) << "left in English";
        }
        const engine::Rect box = worldBox(*tagline);
        EXPECT_GE(box.getMinX(), 20);
        EXPECT_LE(box.getMaxX(), 620);
    }
}

TEST_F(MapStartUpTest, NoSaveFilesShowTheMapWithStageOneOpenAndItsLevelStart) {
    start();
    auto map = Map::existing();
    ASSERT_TRUE(map);
    EXPECT_EQ(GV_Instance.Map, map);
    EXPECT_EQ(map->layer->getParent(), mainLayer);
    // The splash stays under the map until the first screen change.
    EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"Map"});
    EXPECT_EQ(mainLayer->getChildrenCount(), 2u);
    EXPECT_TRUE(map->mapScrollObj->stageButton(1)->isEnabled());
    EXPECT_FALSE(map->mapScrollObj->stageButton(2)->isEnabled());
    EXPECT_EQ(ScreenProbe::topDialog(), "MissionStartLayer") << "no login screen for a new player";
}

TEST_F(MapStartUpTest, ThreeStarsOnStageOneOpenTheLoginScreenWhileTodaysRewardIsUnclaimed) {
    StageDataPlayer::instance().clearOneStage(1, 3);
    GameWorld::dropStores();
    start();
    EXPECT_EQ(ScreenProbe::topDialog(), "TaskLoginView");
    auto login = ScreenProbe::topDialogLayer();
    EXPECT_EQ(login->layer->getParent(), mainLayer);
    EXPECT_EQ(login->layer->getLocalZOrder(), 2);

    // Claimed today: the next start on the same day shows the bare map.
    TaskDataPlayer::getInstance().getLoginReward();
    mainLayer->removeAllChildren(true);
    Map::dropInstance();
    GameWorld::dropStores();
    start();
    EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"Map"});
    EXPECT_EQ(ScreenProbe::topDialog(), "");
}

// Start-up opens the level start of stage 1 while it has fewer than three
// stars; with no heart left its Play must not start the stage for free, on
// this start-up or any after it.
TEST_F(MapStartUpTest, TheLevelStartStartUpOpensStartsNothingWithNoHeartLeft) {
    PlayerData::getInstance().subHearts(PlayerData::MAXHEARTS);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        GameWorld::dropStores();
        start();
        ASSERT_EQ(ScreenProbe::topDialog(), "MissionStartLayer");
        auto levelStart = ScreenProbe::topDialogLayer();
        const engine::Node* play = levelStart->outletNode("_tBtn_play");
        ASSERT_TRUE(play);
        const auto size = play->getContentSize();
        app_->tap(play->convertToWorldSpace({size.width / 2, size.height / 2}));
        EXPECT_FALSE(G_testStage);
        EXPECT_EQ(ScreenProbe::topDialog(), "PurchasePropsItemLayer");
        EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, 0);
        mainLayer->removeAllChildren(true);
        Map::dropInstance();
    }
}

}  // namespace
