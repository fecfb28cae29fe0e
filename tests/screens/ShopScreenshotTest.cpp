// The purchase pop-up, both shops, the gems message and both task screens
// as drawn: every text is the language's own and stays inside its panel in
// every selectable language, and pictures in a long language, a CJK one and
// Thai are kept for looking.

#include "ShopFixture.h"
#include "engine/label.h"
#include "engine/scale9_sprite.h"
#include "engine/screenshot.h"
#include "frame/Constants.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/FarmInBillingPurchaseSuccessLayer.h"
#include "screens/FarmMessageTipsLayer.h"
#include "screens/PurchasePropsItemLayer.h"
#include "screens/PurchasePropsItemSuccessLayer.h"
#include "screens/TaskDailyView.h"
#include "screens/TaskLoginView.h"
#include "testkit/NodeBox.h"
#include "testkit/TextsLeftInEnglish.h"
#include "texts/LanguageType.h"
#include "texts/Localizable.h"

namespace {

// Opens a fixed list of screens in each chosen language and either measures their labels against
// the panel or saves a picture. collect walks a screen depth first, skips a hidden node with all
// its children, and gathers the labels and the largest Scale9Sprite for expectTextsInsidePanel.
// ShopLooks::SetUp fills the records first, so the task screens show mixed states. screens()
// returns openers, not screens, so each one is built after its language has been selected. Both
// tests clear mainLayer after each screen, which keeps the next one from being measured or drawn
// over it.
void collect(const engine::Node* n, std::vector<const engine::Node*>& labels, const engine::Node*& panel) {
    if (!n->isVisible()) return;
    if (dynamic_cast<const engine::Label*>(n)) labels.push_back(n);
    // The area has to be strictly larger to replace the panel, so of two equal sprites the one met
    // first stays. Parents are visited before their children, which favours the outer one.
    if (dynamic_cast<const engine::Scale9Sprite*>(n) &&
        (!panel || worldBox(*n).size.width * worldBox(*n).size.height >
                       worldBox(*panel).size.width * worldBox(*panel).size.height))
        panel = n;
    for (const auto& c : n->getChildren()) collect(c.get(), labels, panel);
}

// Each visible label lies inside the screen's largest panel (a title may
// stand on the ribbon across the panel's top edge).
constexpr float kRibbonRise = 60;
// The fatal check needs a function that returns void, and it leaves only this function: the caller
// goes on with the next screen. World boxes are compared because the labels and the panel may have
// different parents.
void expectTextsInsidePanel(const engine::Node* screen, const std::string& what) {
    std::vector<const engine::Node*> labels;
    const engine::Node* panel = nullptr;
    collect(screen, labels, panel);
    ASSERT_NE(panel, nullptr) << what;
    const engine::Rect p = worldBox(*panel);
    for (const engine::Node* l : labels) {
        const engine::Rect r = worldBox(*l);
        // A label without width draws nothing, so where it stands does not matter.
        if (r.size.width == 0) continue;
        // Sides keep a margin of 8 and the bottom none, while the top may be passed by
        // kRibbonRise. For a panel from x 20 to 620, a label must lie between 28 and 612.
        EXPECT_TRUE(r.origin.x >= p.origin.x + 8 && r.origin.x + r.size.width <= p.origin.x + p.size.width - 8 &&
                    r.origin.y >= p.origin.y && r.origin.y + r.size.height <= p.origin.y + p.size.height + kRibbonRise)
            << what << ": \"" << UI::labelText(l) << "\" spills out of its panel";
    }
}

// `open` builds a new screen whose layer the caller still has to create. `name` goes into failure
// texts and picture file names, so it must be unique in the list.
struct Shown {
    std::string name;
    std::function<std::shared_ptr<LayoutLayer>()> open;
};

class ShopLooks : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // A day-3 streak, a weekly "10 Daily Tasks", one daily task done and one claimed.
        picks = {7, 0, 1, 0};
        // Opens days 18, 19 and 20 and claims the login reward on the first two, which leaves day
        // 3 of the streak unclaimed. `picks` is filled before this because startOn draws the
        // tasks.
        for (int d = 0; d < 3; ++d) {
            startOn(2026, 18 + d);
            if (d < 2) TaskDataPlayer::getInstance().getLoginReward();
        }
        // Taken after the loop, because startOn resets the instance on each pass and an earlier
        // reference would not be the current record.
        TaskDataPlayer& t = TaskDataPlayer::getInstance();
        const int kind = static_cast<int>(t.record()["dailyTask"]["TaskA"]["fruitType"].intOr(1));
        // Progress has to come before the claim of C below. The kind is read from the record, so
        // these 100 count for task A whichever one was drawn.
        t.addFruitNum({{kind, 100}});
        t.addStageNum(5);
        t.getDailtaskRewardByType("C");
        player().subHearts(2);
        setGems(7);
    }

    std::vector<Shown> screens() {
        auto popup = [](int type, const char* buyType) {
            // Copies the arguments, since the opener runs after popup has returned. For buyType
            // only the pointer is copied, so it must point to text that lasts, as the literals
            // below do.
            return [=] { return std::shared_ptr<LayoutLayer>(LayoutLayer::create<PurchasePropsItemLayer>(PurchasePropsItemArgs{type, buyType, {}})); };
        };
        auto shop = [](std::string_view kind) {
            return [=] {
                auto s = LayoutLayer::create<FarmInBillingPurchaseLayer>(FarmInBillingArgs{"fromMainMap"});
                s->initData(kind);
                return std::shared_ptr<LayoutLayer>(s);
            };
        };
        return {
            {"popup_lives", popup(207, "GoldCurrency")},
            {"popup_eggs", popup(206, "")},
            {"popup_shovel_coins", popup(101, "CoinCurrency")},
            {"popup_success", [] { return std::shared_ptr<LayoutLayer>(LayoutLayer::create<PurchasePropsItemSuccessLayer>(206, 1)); }},
            {"coins_success", [] {
                 // 50000 comes from the largest coin pack, so the longest amount is the one
                 // measured.
                 return std::shared_ptr<LayoutLayer>(
                     LayoutLayer::create<FarmInBillingPurchaseSuccessLayer>(std::string(Constants::BillingPurchaseCoin), 50000));
             }},
            {"coinshop", shop(Constants::BillingPurchaseCoin)},
            {"gemshop", shop(Constants::BillingPurchaseGold)},
            {"tasks", [] { return std::shared_ptr<LayoutLayer>(LayoutLayer::create<TaskDailyView>()); }},
            {"login", [] { return std::shared_ptr<LayoutLayer>(LayoutLayer::create<TaskLoginView>()); }},
            {"gems", [] {
                 // Built by hand instead of through show(), so the caller gets the screen and can
                 // add it to mainLayer like the others.
                 auto m = LayoutLayer::create<FarmMessageTipsLayer>();
                 m->initData(1257);
                 return std::shared_ptr<LayoutLayer>(m);
             }},
        };
    }
};

TEST_F(ShopLooks, TextsStayInsideTheirPanelsInEveryLanguage) {
    for (int code : {kLanguageEnglish, kLanguageChinese, kLanguageFrench, kLanguageItalian, kLanguageGerman,
                     kLanguageSpanish, kLanguageRussian, kLanguageKorean, kLanguageJapanese, kLanguagePortuguese,
                     kLanguageIndonesia, kLanguageIndia, kLanguageMalaysia, kLanguagePhilippines, kLanguageThailand,
                     kLanguageVietnam}) {
        // A failed selection must stop the test, or the screens would be measured in the previous
        // language. With 16 languages and 10 screens, 160 layouts are measured.
        ASSERT_TRUE(Localizable::select(code));
        for (const Shown& s : screens()) {
            auto screen = s.open();
            mainLayer->addChild(screen->createLayer().get(), 2);
            app->stepFrames(20);  // the message's pop-in
            expectTextsInsidePanel(screen->layer, s.name + " in " + Localizable::tableName());
            // Comparing with an empty list, instead of asking whether it is empty, makes a failure
            // print the texts concerned.
            EXPECT_EQ(textsLeftInEnglish(screen->layer), std::vector<std::string>{})
                << s.name << " in " << Localizable::tableName();
            mainLayer->removeAllChildren(true);
            app->step();
        }
    }
}

TEST_F(ShopLooks, PicturesInALongLanguageACjkOneAndThai) {
    for (auto [code, tag] : {std::pair{kLanguageEnglish, "en"}, std::pair{kLanguageGerman, "ge"},
                             std::pair{kLanguageRussian, "ru"}, std::pair{kLanguageJapanese, "jp"},
                             std::pair{kLanguageThailand, "th"}}) {
        ASSERT_TRUE(Localizable::select(code));
        for (const Shown& s : screens()) {
            auto screen = s.open();
            mainLayer->addChild(screen->createLayer().get(), 2);
            app->stepFrames(30);
            auto picture = engine::renderRunningScene();
            ASSERT_TRUE(picture);
            EXPECT_TRUE(picture->savePng(artifactPath("shops_" + s.name + "_" + tag + ".png")));
            // Drawn: the panel's centre is not the shade.
            const auto c = picture->readPixel(320, 1135 - 600);
            // The three channels are added up: a grey of 40 gives 120 and fails, a grey of 100
            // gives 300 and passes.
            EXPECT_GT(c.r + c.g + c.b, 150) << s.name << " " << tag;
            // The whole running scene is rendered, so a screen left here would show up in the next
            // picture.
            mainLayer->removeAllChildren(true);
            app->step();
        }
    }
}

}  // namespace
