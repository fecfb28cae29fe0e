// The game's own start-up, headless, up to the map: which screen and which
// dialog stand once the splash has made way.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "data/StageDataPlayer.h"
#include "data/TaskDataPlayer.h"
#include "engine/audio.h"
#include "engine/headless_app.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/ScreenProbe.h"
#include "frame/StartUp.h"
#include "screens/GameStartUp.h"
#include "screens/Map.h"
#include "screens/MapScrollLayer.h"
#include "testkit/GameWorld.h"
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

}  // namespace
