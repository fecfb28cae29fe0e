// The prop and lives purchase pop-up through its real layout: what it shows
// for each item and what its main button does with enough and too few gems.

#include "ShopFixture.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/UI.h"
#include "screens/GameStageScreens.h"
#include "screens/PurchasePropsItemLayer.h"
#include "texts/Localizable.h"

namespace {

// One row of the parameter table: an item, the currency it is bought with, and what the pop-up
// must show for it. For props, countShown is also the number held after a purchase, because each
// test empties the prop first.
struct ItemCase {
    int type;
    const char* buyType;
    int price;
    int countShown;  // "x" and this
    const char* icon;
};

// The string_view makes this a comparison of text; == on two char pointers would compare
// addresses. Every other buyType, both "" and "GoldCurrency", counts as a purchase with gems.
bool forCoins(const ItemCase& c) { return std::string_view(c.buyType) == "CoinCurrency"; }
// GoogleTest finds this overload by argument lookup and uses it to print the parameter. Type 101
// occurs twice in the table, and the suffix tells "101" from "101 for coins".
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.type << (forCoins(c) ? " for coins" : ""); }

// Fixture for the table-driven tests. Each of them calls runOut, then setBalance, then openPopup,
// so the pop-up is built when the item is already missing and the balance is in place.
class PurchasePopup : public ShopTest, public ::testing::WithParamInterface<ItemCase> {
protected:
    std::shared_ptr<PurchasePropsItemLayer> openPopup(const ItemCase& c) {
        auto popup = LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{c.type, c.buyType, {}});
        popup->setCallBackListener(listener);
        return openOnMain(popup);
    }
    // Empties the prop (a prop is sold only while none is held); lives lose one heart.
    void runOut(int type) {
        // Losing just one heart is what makes the lives row expect "x1".
        if (type == Constants::PropsNameHearts) {
            player().subHearts(1);
            return;
        }
        ItemsBase& item = items->getItemByType(type);
        if (const int held = item.getCount().count; held > 0) item.subCount(held);
        items->modify(type);
    }
    // Mind the names: getBeans is the coin balance and getGolds the gem balance.
    long long balance(const ItemCase& c) { return forCoins(c) ? player().getBeans() : player().getGolds(); }
    void setBalance(const ItemCase& c, long long n) { forCoins(c) ? setCoins(n) : setGems(n); }
    int countAfter(int type) { return items->getItemByType(type).getCount().count; }

    std::shared_ptr<FakeListener> listener = std::make_shared<FakeListener>();
};

TEST_P(PurchasePopup, ShowsItemPriceAndCount) {
    const ItemCase& c = GetParam();
    runOut(c.type);
    setBalance(c, c.price);
    auto popup = openPopup(c);
    EXPECT_EQ(textOf(*popup, "lb_btnDescription"), std::to_string(c.price));
    EXPECT_EQ(textOf(*popup, "lb_itemCount"), "x" + std::to_string(c.countShown));
    EXPECT_EQ(popup->sp_itemStyle->getSpriteFrame(), UI::getUISpriteFrame(c.icon));
    EXPECT_EQ(popup->sp_diamond->getSpriteFrame(), UI::getUISpriteFrame(forCoins(c) ? "jinbi.png" : "gem.png"));
    EXPECT_TRUE(popup->sp_diamond->isVisible());
    // A balance equal to the price gives no hint.
    EXPECT_EQ(textOf(*popup, "lb_description").find('/'), std::string::npos);
}

TEST_P(PurchasePopup, EnoughPaysCallsTheListenerAndShowsTheSuccessPopup) {
    const ItemCase& c = GetParam();
    runOut(c.type);
    // With 3 to spare, the expected rest differs from both an emptied and an untouched balance: 15
    // gems less a price of 12 leaves 3.
    setBalance(c, c.price + 3);
    const long long otherBefore = forCoins(c) ? player().getGolds() : player().getBeans();
    auto popup = openPopup(c);
    // The pop-up can only count as freed below if the local popup pointer is let go as well, so
    // popup must not be used after this call.
    const auto gone = tapLetGo(popup, "tBtn_buy");

    EXPECT_EQ(balance(c), 3);
    EXPECT_EQ(forCoins(c) ? player().getGolds() : player().getBeans(), otherBefore) << "the other currency";
    // Fatal on purpose, since the next lines index the first entry. It also catches a listener
    // that is told twice about one purchase.
    ASSERT_EQ(listener->updates.size(), 1u);
    EXPECT_EQ(listener->updates[0].first, c.type);
    // For lives the listener gets no count, and the one heart taken by runOut is back, giving 5.
    // For a prop it gets the new count: 101 goes from 0 to 3.
    if (c.type == Constants::PropsNameHearts) {
        EXPECT_EQ(listener->updates[0].second, std::nullopt);
        EXPECT_EQ(player().getHearts().hearts, 5);
    } else {
        EXPECT_EQ(listener->updates[0].second, countAfter(c.type));
        EXPECT_EQ(countAfter(c.type), c.countShown);
    }
    EXPECT_TRUE(gone.expired()) << "closed and freed";
    const auto main = onMain();
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main.back()->getLocalZOrder(), 2);
    EXPECT_TRUE(showsText(main.back(), "x" + std::to_string(c.countShown)));
    EXPECT_TRUE(showsText(main.back(), CommonUtils::localizableString("PurchasePropsItemSuccessInfo")));
}

TEST_P(PurchasePopup, TooFewShowsTheHintChargesNothingAndOpensTheGemShop) {
    const ItemCase& c = GetParam();
    runOut(c.type);
    // One short is the closest failing balance. For a price of 12 the hint ends in "12/11", price
    // first, then what the player has.
    setBalance(c, c.price - 1);
    // Both balances are read after setBalance, so the checks below cover the currency of the price
    // and the other one too.
    const long long gems = player().getGolds(), coins = player().getBeans();
    auto popup = openPopup(c);
    const std::string hintKey = forCoins(c) ? "PurchaseInBillingGold" : "PurchaseInBillingDiamond";
    const std::string description = textOf(*popup, "lb_description");
    const std::string hint = "\n" + CommonUtils::localizableString(hintKey) + std::to_string(c.price) + "/" +
                             std::to_string(c.price - 1);
    // Without this guard, a description shorter than the hint would make the unsigned subtraction
    // wrap, and substr would throw instead of the test failing cleanly.
    ASSERT_GE(description.size(), hint.size());
    EXPECT_EQ(description.substr(description.size() - hint.size()), hint);
    // The parentheses around the colour keep the macro from splitting its braces at the commas.
    EXPECT_EQ(popup->lb_description->getColor(), (engine::Color3B{255, 0, 0}));

    const auto gone = tapLetGo(popup, "tBtn_buy");
    EXPECT_EQ(player().getGolds(), gems);
    EXPECT_EQ(player().getBeans(), coins);
    EXPECT_TRUE(listener->updates.empty());
    EXPECT_TRUE(gone.expired());
    ASSERT_EQ(onMain().size(), 1u);
    auto shop = topShop();
    ASSERT_TRUE(shop);
    // The gem shop is expected for the coin row too: 249 coins against a price of 250 also lead
    // here.
    EXPECT_EQ(shop->billingType, Constants::BillingPurchaseGold);
    EXPECT_EQ(shop->layer->getLocalZOrder(), 2);
}

// Every row runs through each TEST_P above. The first two rows sell the same prop, three for 12
// gems or three for 250 coins.
INSTANTIATE_TEST_SUITE_P(EveryItem, PurchasePopup,
                         ::testing::Values(ItemCase{101, "", 12, 3, "dj_zhanzi.png"},
                                           ItemCase{101, "CoinCurrency", 250, 3, "dj_zhanzi.png"},
                                           ItemCase{102, "", 14, 1, "dj_jinghua.png"},
                                           ItemCase{201, "", 6, 1, "dj_jia5.png"},
                                           ItemCase{202, "", 10, 1, "dj_zhadan.png"},
                                           ItemCase{203, "", 12, 1, "dj_tuolaji.png"},
                                           ItemCase{204, "", 15, 1, "dj_jia1.png"},
                                           ItemCase{205, "", 19, 1, "dj_mobang.png"},
                                           ItemCase{206, "", 17, 1, "dj_jian.png"},
                                           ItemCase{207, "GoldCurrency", 12, 1, "xinxin.png"}));

// Three missing hearts show as "x3", yet the price stays at the 12 that the table expects for one.
// With 11 gems the button must still show the full price.
TEST_F(ShopTest, LivesPopupCountsTheMissingHearts) {
    player().subHearts(3);
    setGems(11);
    auto popup = openOnMain(LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{207, "GoldCurrency", {}}));
    EXPECT_EQ(textOf(*popup, "lb_itemCount"), "x3");
    EXPECT_EQ(textOf(*popup, "lb_btnDescription"), "12");
}

// The 20 gems would cover the price of 12, so an unchanged balance can't come from a lack of gems.
// Moving the clock on by one PERHEARTTIME gives back the single missing heart while the pop-up is
// open, and the tap must then close it without a sale.
TEST_F(ShopTest, LivesThatCameBackWhileThePopupStoodSellNothing) {
    player().subHearts(1);
    setGems(20);
    auto listener = std::make_shared<FakeListener>();
    auto popup = LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{207, "GoldCurrency", {}});
    popup->setCallBackListener(listener);
    openOnMain(popup);
    now += PlayerData::PERHEARTTIME;
    tapOutlet(*popup, "tBtn_buy");
    EXPECT_EQ(player().getGolds(), 20);
    EXPECT_TRUE(listener->updates.empty());
    EXPECT_TRUE(onMain().empty()) << "no success pop-up, no shop";
}

TEST_F(ShopTest, APropStillHeldIsRefusedAndLeadsToTheGemShop) {
    setGems(100);
    // The test depends on the fixture starting with one cart held. The 100 gems far exceed its
    // price of 12, so the shop opens because of the held prop and not for want of gems.
    ASSERT_EQ(items->getItemByType(203).getCount().count, 1);
    auto popup = openOnMain(LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{203, "", {}}));
    tapOutlet(*popup, "tBtn_buy");
    EXPECT_EQ(player().getGolds(), 100);
    ASSERT_EQ(onMain().size(), 1u);
    ASSERT_TRUE(topShop());
    EXPECT_EQ(topShop()->billingType, Constants::BillingPurchaseGold);
}

TEST_F(ShopTest, PopupIsModalAndItsCloseButtonBuysNothing) {
    setGems(100);
    // A dialog button under the pop-up, at the priority of a map dialog.
    int under = 0;
    auto button = engine::ControlButton::create("under", "", 30);
    // At this size, centred on (320, 568), the button spans x 0 to 640 and y 0 to 1136, so the tap
    // at (40, 40) lands on it.
    button->setPreferredSize({640, 1136});
    button->setPosition({320, 568});
    button->addHandlerForControlEvents(engine::ControlEvent::TOUCH_UP_INSIDE, [&](engine::Node*, int) { ++under; });
    button->setTouchPriority(-11);
    mainLayer->addChild(button.get(), 1);
    auto popup = openOnMain(LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{202, "", {}}));
    app->tap({40, 40});
    app->step();
    EXPECT_EQ(under, 0) << "the shield takes a tap beside the panel";
    EXPECT_TRUE(stands(*popup));
    tapOutlet(*popup, "tBtn_close");
    EXPECT_FALSE(stands(*popup));
    EXPECT_EQ(player().getGolds(), 100);
    EXPECT_EQ(items->getItemByType(202).getCount().count, 0);
    // The same tap as before now has to reach the button. This shows that the earlier zero was due
    // to the pop-up and not to a tap that missed.
    app->tap({40, 40});
    app->step();
    EXPECT_EQ(under, 1) << "gone, it blocks nothing";
}

}  // namespace

namespace {

// The props bar of a running stage opens the real pop-up once its prop has run out.
class PropsBarPurchase : public ShopTest {
protected:
    // The base set-up has to come first, as the rest works on what it prepares. The cart is taken
    // by reference so that subCount changes the stored item, and it is emptied before a test opens
    // the stage.
    void SetUp() override {
        ShopTest::SetUp();
        setStageScreens(std::make_unique<GameStageScreens>());
        reachStage(5);
        auto& cart = items->getItemByType(203);
        while (cart.getCount().count > 0) cart.subCount(1);
        items->modify(203);
    }
    static constexpr engine::Vec2 kCart{196, 80};
};

TEST_F(PropsBarPurchase, BuyingTheCartRefillsTheBarAndShowsTheSuccessAboveThePopup) {
    // Exactly the price of the cart, so the purchase must leave 0.
    setGems(12);
    auto stage = openAndSettle(5);
    app->tap(kCart);
    engine::Node* parent = stage->baseLayer->getParent();
    // The pop-up is looked up by tag among the siblings of the stage's base layer. This is a raw
    // pointer that is not valid once the purchase removes the node, hence the fresh lookup by tag
    // afterwards.
    engine::Node* popup = parent->getChildByTag(9124);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(showsText(popup, "12"));
    app->tap({320, 400});  // the buy button
    app->step();
    EXPECT_EQ(player().getGolds(), 0);
    EXPECT_EQ(items->getItemByType(203).getCount().count, 1);
    EXPECT_EQ(UI::labelText(stage->outletNode("lb_clearow")), "1");
    EXPECT_EQ(parent->getChildByTag(9124), nullptr);
    // The success pop-up is recognised by two things together, a local z order of 2 and the text
    // "x1"; either alone could match some other child.
    bool success = false;
    for (const auto& c : parent->getChildren())
        success = success || (c->getLocalZOrder() == 2 && showsText(c.get(), "x1"));
    EXPECT_TRUE(success);
}

TEST_F(PropsBarPurchase, TooFewGemsLeadToTheGemShopOnMainLayer) {
    // One gem below the price of 12. Nothing may be charged or added, and the shop must hang on
    // mainLayer even though the purchase began inside a stage.
    setGems(11);
    auto stage = openAndSettle(5);
    app->tap(kCart);
    app->tap({320, 400});
    app->step();
    EXPECT_EQ(player().getGolds(), 11);
    EXPECT_EQ(items->getItemByType(203).getCount().count, 0);
    ASSERT_TRUE(topShop());
    EXPECT_EQ(topShop()->billingType, Constants::BillingPurchaseGold);
    EXPECT_EQ(topShop()->layer->getParent(), mainLayer);
    EXPECT_EQ(topShop()->layer->getLocalZOrder(), 2);
}

}  // namespace
