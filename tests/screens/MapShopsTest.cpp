// The shops and task screens opened from the map of the run: whatever they
// pay or grant, the map's coin and gem counters follow at once.

#include "MapFixture.h"
#include "data/GemsCallback.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/FarmMessageTipsLayer.h"
#include "screens/GameStartUp.h"
#include "screens/TaskDailyView.h"

namespace {

class MapShops : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        pastFirstStage();
        old_ = GF_setGemsListener([](int gems) { gameStartUpSteps().onGemsAdded(gems); });
    }
    void TearDown() override {
        GF_setGemsListener(std::move(old_));
        MapTest::TearDown();
    }
    void setGems(long long n) {
        PlayerData& p = PlayerData::getInstance();
        p.subGolds(p.getGolds());
        p.addGolds(n);
    }
    // Taps an outlet of the top dialog, holding nothing of it.
    void tapTop(const std::string& field) {
        auto at = ScreenProbe::outletCentre(*ScreenProbe::topDialogLayer(), field);
        ASSERT_TRUE(at) << field;
        app->tap(*at);
        app->step();
    }
    GemsListener old_;
};

TEST_F(MapShops, ACoinPackFromTheMapRewritesBothCounters) {
    setGems(30);
    auto map = openMap();
    map->onBeansClick();
    app->step();
    ASSERT_EQ(ScreenProbe::topDialog(), "FarmInBillingPurchaseLayer");
    const long long coins = PlayerData::getInstance().getBeans();
    tapTop("btn_buy2");
    EXPECT_EQ(label(map->lb_diamon), "2");
    EXPECT_EQ(label(map->lb_beans), std::to_string(coins + 3000));
    EXPECT_EQ(ScreenProbe::topDialog(), "FarmInBillingPurchaseSuccessLayer");
}

TEST_F(MapShops, GemsBoughtInTheShopOfARefusedLivesPurchaseReachTheMapUnderTheDialogs) {
    setGems(3);
    setHearts(2);
    auto map = openMap();
    map->onHeartClick();
    app->step();
    ASSERT_EQ(ScreenProbe::topDialog(), "PurchasePropsItemLayer");
    tapTop("tBtn_buy");
    ASSERT_EQ(ScreenProbe::topDialog(), "FarmInBillingPurchaseLayer");
    tapTop("btn_buy3");  // 105 gems, completed by the stand-in on the next frame
    app->step();
    EXPECT_EQ(label(map->lb_diamon), "108");
    EXPECT_EQ(ScreenProbe::topDialog(), "FarmMessageTipsLayer");
    EXPECT_EQ(ScreenProbe::topDialogLayer()->layer->getLocalZOrder(), FarmMessageTipsLayer::kDepth);
    app->advance(3.0f);
    EXPECT_EQ(ScreenProbe::topDialog(), "FarmInBillingPurchaseLayer") << "the shop is still open";
}

TEST_F(MapShops, ATaskClaimRewritesTheGemCounterAtOnce) {
    TaskDataPlayer& tasks = TaskDataPlayer::getInstance();
    tasks.addStageNum(5);  // daily task C: five stages
    setGems(10);
    auto map = openMap();
    map->OnTaskDailyClick();
    app->step();
    ASSERT_EQ(ScreenProbe::topDialog(), "TaskDailyView");
    tapTop("tBtn_C");
    EXPECT_EQ(label(map->lb_diamon), "12");
    EXPECT_EQ(ScreenProbe::topDialog(), "");
}

// The gem shop that a level start's prop pop-up gives way to stands over
// the level start: a tap on the shop reaches nothing beneath it, even where
// the level start has a button, and the shop's own buttons answer.
TEST_F(MapShops, TheGemShopOverALevelStartKeepsItsButtonsFromTaps) {
    setGems(3);
    reachStage(3);
    auto map = openMap();
    scrollTo(*map, 2);
    app->tap(onScreen(*map, 2));
    app->step();
    auto levelStart = ScreenProbe::topDialogLayer();
    ASSERT_EQ(ScreenProbe::topDialog(), "MissionStartLayer");
    tapTop("tBtn_item1");
    ASSERT_EQ(ScreenProbe::topDialog(), "PurchasePropsItemLayer");
    tapTop("tBtn_buy");
    ASSERT_EQ(ScreenProbe::topDialog(), "FarmInBillingPurchaseLayer");

    std::vector<std::string> standing;
    for (const auto& screen : ScreenProbe::layoutLayers()) standing.push_back(screen->className());
    for (const char* beneath : {"tBtn_item1", "tBtn_item2", "_tBtn_play"}) {
        const auto at = ScreenProbe::outletCentre(*levelStart, beneath);
        ASSERT_TRUE(at) << beneath;
        app->tap(*at);
        app->step();
        std::vector<std::string> now;
        for (const auto& screen : ScreenProbe::layoutLayers()) now.push_back(screen->className());
        EXPECT_EQ(now, standing) << "a tap on the shop over the level start's " << beneath;
    }
    EXPECT_EQ(PlayerData::getInstance().getGolds(), 3);
    tapTop("btn_close");
    EXPECT_EQ(ScreenProbe::topDialog(), "MissionStartLayer");
}

}  // namespace
