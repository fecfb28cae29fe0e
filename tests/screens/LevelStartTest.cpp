// The level start and the boss bonus dialog, driven by taps.

#include "ScreensFixture.h"

#include "screens/BossBeans.h"
#include "screens/MissionStartLayer.h"

TEST_F(ScreensTest, PlayOnAClassicLevelStartClearsMainLayerAndStartsTheStage) {
    auto dialog = MissionStartLayer::open(mainLayer, 1);
    ASSERT_TRUE(dialog);
    app->step();
    tapOutlet(*dialog, "_tBtn_play");
    ASSERT_TRUE(G_testStage);
    EXPECT_EQ(G_testStage->stageId, 1);
    ASSERT_EQ(mainLayer->getChildrenCount(), 1u);
    EXPECT_EQ(mainLayer->getChildren()[0].get(), G_testStage->layer);
    EXPECT_EQ(PlayerData::getInstance().getHearts().hearts, 4);
    EXPECT_EQ(ShareKitManger::getInstance().recordedCalls("AnalysisUMData").back().args[0], "start_stage1");
}
