// The coin and gem shops and the gems message through their layouts: coin
// packs with enough and too few gems, a store purchase completed by the
// desktop stand-in while dialogs stand, and the way back to an offer.

#include "ShopFixture.h"
#include "data/GemsCallback.h"
#include "engine/layout.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/FarmMessageTipsLayer.h"
#include "screens/PurchasePropsItemLayer.h"

namespace {

// Runs the shops as a player would: a test sets the balances, opens a screen on mainLayer, taps a
// button and then checks the balances, the layers left standing and the calls recorded for the
// store. makeShop gives the shop its kind through initData before openOnMain creates the layer.
// CoinPack repeats its two tests for each coin pack, once with the exact price and once a gem
// short. GemShop routes added gems to the message layer for the length of a test, and FakeOffer
// stands in for the screen a gem shop has to bring back.
std::shared_ptr<FarmInBillingPurchaseLayer> makeShop(std::string_view kind, std::string_view fromWay) {
    auto shop = LayoutLayer::create<FarmInBillingPurchaseLayer>(FarmInBillingArgs{std::string(fromWay)});
    shop->initData(kind);
    return shop;
}

struct CoinPackCase {
    int pack;
    int coins;
    int gems;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CoinPackCase. A failing case then reads "pack 3" instead of a dump of bytes.
void PrintTo(const CoinPackCase& c, std::ostream* os) { *os << "pack " << c.pack; }

class CoinPack : public ShopTest, public ::testing::WithParamInterface<CoinPackCase> {};

TEST_P(CoinPack, EnoughGemsBuyTheCoinsOnTheSpot) {
    const CoinPackCase& c = GetParam();
    // The balance is exactly the price, the lowest one that may buy. A shop that asked for more
    // than the price would fail here.
    setGems(c.gems);
    // Starting from 500 tells adding from overwriting: pack 1 must end at 1500, not 1000.
    setCoins(500);
    auto map = std::make_shared<FakeListener>();
    auto shop = makeShop(Constants::BillingPurchaseCoin, Constants::fromMainMap);
    shop->setCallBackListener(map);
    openOnMain(shop);
    EXPECT_EQ(textOf(*shop, "tLb_beans"), "500");
    EXPECT_EQ(textOf(*shop, "tLb_num" + std::to_string(c.pack)), std::to_string(c.coins));
    EXPECT_EQ(textOf(*shop, "tLb_price" + std::to_string(c.pack)), std::to_string(c.gems));

    // tapLetGo resets `shop` before it taps, so the pointer is null from here on and checks go
    // through `gone`. If the test kept its own reference, expired() could never become true.
    const auto gone = tapLetGo(shop, "btn_buy" + std::to_string(c.pack));
    EXPECT_EQ(player().getGolds(), 0);
    EXPECT_EQ(player().getBeans(), 500 + c.coins);
    EXPECT_EQ(map->counterRefreshes, 1);
    EXPECT_TRUE(gone.expired());
    // The one layer left is the success pop-up, so the shop has been removed. The check is fatal
    // because back() on an empty vector is undefined.
    ASSERT_EQ(onMain().size(), 1u);
    EXPECT_TRUE(showsText(onMain().back(), "x" + std::to_string(c.coins))) << "success pop-up";
    // Both changes reached the saved record.
    PlayerData::resetInstance();
    EXPECT_EQ(PlayerData::getInstance().getGolds(), 0);
    EXPECT_EQ(PlayerData::getInstance().getBeans(), 500 + c.coins);
}

TEST_P(CoinPack, TooFewGemsChargeNothingAndGiveWayToTheGemShop) {
    const CoinPackCase& c = GetParam();
    // One gem below the price, such as 27 for the 28-gem pack, is the highest balance that must
    // still be refused.
    setGems(c.gems - 1);
    setCoins(500);
    auto map = std::make_shared<FakeListener>();
    auto shop = makeShop(Constants::BillingPurchaseCoin, Constants::fromMainMap);
    shop->setCallBackListener(map);
    openOnMain(shop);
    const auto gone = tapLetGo(shop, "btn_buy" + std::to_string(c.pack));
    EXPECT_EQ(player().getGolds(), c.gems - 1);
    EXPECT_EQ(player().getBeans(), 500);
    EXPECT_TRUE(gone.expired());
    ASSERT_EQ(onMain().size(), 1u);
    // topShop gives null when the top dialog is of another type, so the check that follows must be
    // fatal before the members are read.
    auto gemShop = topShop();
    ASSERT_TRUE(gemShop);
    EXPECT_EQ(gemShop->billingType, Constants::BillingPurchaseGold);
    EXPECT_EQ(gemShop->fromWay, Constants::fromStageProp);
    // This is the depth openOnMain gives a screen by default, so the gem shop stands where the
    // coin shop stood.
    EXPECT_EQ(gemShop->layer->getLocalZOrder(), 2);
    EXPECT_EQ(textOf(*gemShop, "tLb_diamons"), std::to_string(c.gems - 1));
}

// Each triple is checked against the labels as well as the balances, so a changed price or amount
// has to be changed here, in the layout and in what the purchase pays.
INSTANTIATE_TEST_SUITE_P(EveryPack, CoinPack,
                         ::testing::Values(CoinPackCase{1, 1000, 10}, CoinPackCase{2, 3000, 28},
                                           CoinPackCase{3, 10000, 95}, CoinPackCase{4, 30000, 279},
                                           CoinPackCase{5, 50000, 449}));

class GemShop : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // Setting a listener hands back the one it replaces. It is kept for TearDown, because the
        // listener is global and would otherwise stay in place for the tests that run afterwards.
        old_ = GF_setGemsListener(&FarmMessageTipsLayer::onGemsAdded);
    }
    void TearDown() override {
        GF_setGemsListener(std::move(old_));
        ShopTest::TearDown();
    }
    GemsListener old_;
};

TEST_F(GemShop, ShowsTheFivePacksAndTheGemBalance) {
    setGems(7);
    auto shop = openOnMain(makeShop(Constants::BillingPurchaseGold, Constants::fromStageProp));
    EXPECT_EQ(textOf(*shop, "tLb_diamons"), "7");
    const std::pair<const char*, const char*> packs[] = {{"10", "6"}, {"52", "30"}, {"105", "68"},
                                                         {"556", "328"}, {"1257", "698"}};
    // Outlet names count from 1 and the array from 0: "tLb_num2" is compared with packs[1], which
    // is 52 gems for 30.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(textOf(*shop, "tLb_num" + std::to_string(i)), packs[i - 1].first) << i;
        EXPECT_EQ(textOf(*shop, "tLb_price" + std::to_string(i)), packs[i - 1].second) << i;
    }
    EXPECT_EQ(shop->tabBtnBuyList.size(), 5u);
}

TEST_F(GemShop, APackBoughtWhileADialogStandsArrivesWithTheMessageAboveIt) {
    setGems(5);
    player().subHearts(1);
    auto popup = openOnMain(LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{207, "GoldCurrency", {}}));
    tapOutlet(*popup, "tBtn_buy");  // 5 gems: the gem shop opens
    ASSERT_EQ(onMain().size(), 1u);
    auto shop = topShop();
    ASSERT_TRUE(shop);
    engine::Node* shopLayer = shop->layer;
    // Clears calls made while the screens opened, so the lists compared below hold only this
    // test's purchases: one after the first tap, two after the second.
    ShareKitManger::getInstance().clearRecordedCalls();

    // Pack 2 through a tap: nothing changes until the store answers.
    const auto packButton = [&](int i) { return *ScreenProbe::outletCentre(*shop, "btn_buy" + std::to_string(i)); };
    app->tap(packButton(2));
    EXPECT_EQ(ShareKitManger::getInstance().recordedCalls("payForProIdentifier"),
              (std::vector<BridgeCall>{{"payForProIdentifier", {"money100000"}}}));
    // The answer arrives during this step: 5 gems plus the 52 of pack 2 make 57. Pack 1 later adds
    // 10 to reach 67.
    app->step();
    EXPECT_EQ(player().getGolds(), 57);
    const auto main = onMain();
    // onMain sorts by z, so front() is the lowest layer and back() the highest.
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main.front(), shopLayer) << "the shop stays open";
    EXPECT_EQ(main.back()->getLocalZOrder(), FarmMessageTipsLayer::kDepth);
    EXPECT_TRUE(showsText(main.back(), "52"));
    EXPECT_EQ(textOf(*shop, "tLb_diamons"), "5") << "the shop's own balance keeps its value";
    EXPECT_EQ(ScreenProbe::topDialog(), "FarmMessageTipsLayer");

    // Under the message (-10) the shop's buttons (-21) still answer.
    app->tap(packButton(1));
    EXPECT_EQ(ShareKitManger::getInstance().recordedCalls("payForProIdentifier").size(), 2u);
    app->step();
    EXPECT_EQ(player().getGolds(), 67);

    // The messages end themselves; the shop is left.
    app->advance(3.0f);
    ASSERT_EQ(onMain().size(), 1u);
    EXPECT_EQ(onMain().front(), shopLayer);
}

TEST_F(GemShop, TheMessageEndsEvenWhenItsTimelineNeverFinishes) {
    FarmMessageTipsLayer::show(mainLayer, 10);
    ASSERT_EQ(onMain().size(), 1u);
    auto* message = onMain().back();
    app->step();
    // A stopped timeline never reaches its end call-back.
    for (const auto& c : message->getChildren()) c->stopAllActions();
    // With the actions of the message and its direct children stopped, its end cannot come from
    // the timeline. The two advances below put it between 2 and 3.5 seconds, so ending too early
    // fails as well as never ending.
    message->stopAllActions();
    app->advance(2.0f);
    EXPECT_EQ(onMain().size(), 1u) << "still playing its length";
    app->advance(1.5f);
    EXPECT_TRUE(onMain().empty()) << "the shield must not stay up";
}

// An out-of-moves offer as the gem shop sees it: a layer on the play screen
// with the timeline that brings it back.
class FakeOffer : public LayoutLayer {
public:
    FakeOffer() : LayoutLayer("ui_breakheart") {}

protected:
    void initUI() override {
        // The shop can only run a sequence the offer's manager knows. Its 0.4 seconds must outlast
        // the step made by tapOutlet, since the test reads the running name after that.
        engine::LayoutAnimationManager::Sequence back;
        back.name = "daoju_goumai_tanchu";
        back.duration = 0.4f;
        mAnimationManager->addSequence(back);
    }
};

TEST_F(GemShop, ClosingTheShopOfAnOfferPutsTheOfferBack) {
    auto stage = openAndSettle(1);
    auto offer = LayoutLayer::create<FakeOffer>();
    stage->layer->addChild(offer->createLayer().get());
    engine::Node* offerLayer = offer->layer;

    auto shop = makeShop(Constants::BillingPurchaseGold, Constants::fromGameChess);
    shop->setCallBackListener(std::shared_ptr<LayoutLayer>(offer));
    offer->layer->removeFromParent(true);
    // The weak pointer watches the offer without holding it. Once `offer` is reset, only a
    // reference held elsewhere can keep it alive, which is what the check after opening the shop
    // relies on.
    std::weak_ptr<LayoutLayer> weakOffer = offer;
    offer.reset();
    openOnMain(shop);
    EXPECT_FALSE(weakOffer.expired()) << "the shop holds the offer while it stands";

    tapOutlet(*shop, "btn_close");
    EXPECT_FALSE(stands(*shop));
    auto back = weakOffer.lock();
    ASSERT_TRUE(back);
    // The same node must come back, not a rebuilt one. The check is fatal because offerLayer is a
    // raw pointer and is dereferenced next.
    ASSERT_EQ(back->layer, offerLayer);
    EXPECT_EQ(offerLayer->getParent(), stage->layer);
    EXPECT_EQ(back->mAnimationManager->getRunningSequenceName(), "daoju_goumai_tanchu");
}

TEST_F(GemShop, AnOfferOfAStageThatIsGoneIsNotPutOnTheNextOne) {
    openAndSettle(1);
    auto offer = LayoutLayer::create<FakeOffer>();
    G_testStage->layer->addChild(offer->createLayer().get());
    auto shop = makeShop(Constants::BillingPurchaseGold, Constants::fromGameChess);
    shop->setCallBackListener(std::shared_ptr<LayoutLayer>(offer));
    offer->layer->removeFromParent(true);
    openOnMain(shop);
    // Another stage becomes the current one while the shop is still open. Closing the shop must
    // then leave the offer without a parent, on neither the old stage nor the new. The test keeps
    // its own reference to the offer so that the parent can still be read.
    auto next = LayoutLayer::create<TestStage>(2, 0);
    G_testStage = next;
    mainLayer->addChild(next->createLayer().get());
    app->step();
    tapOutlet(*shop, "btn_close");
    EXPECT_EQ(offer->layer->getParent(), nullptr);
}

TEST_F(GemShop, ClosingAShopOpenedElsewhereShowsWhatLayBeneath) {
    for (std::string_view from : {Constants::fromStageProp, Constants::fromMainMap}) {
        auto shop = openOnMain(makeShop(Constants::BillingPurchaseGold, from));
        // Closing has to empty mainLayer, also because the next pass opens its shop on the same
        // one.
        tapOutlet(*shop, "btn_close");
        EXPECT_TRUE(onMain().empty()) << from;
    }
}

}  // namespace
