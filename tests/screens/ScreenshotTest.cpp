// The level start (classic and boss), the boss bonus, the level-completed
// banner, the win screen and both offers in every language: each text must
// be the language's own and stay on its panel and on the box or button it
// stands on; English, the longest languages and three scripts of their own
// are kept as PNGs.

#include "ScreensFixture.h"

#include <optional>

#include "engine/bitmap_label.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/scale9_sprite.h"
#include "engine/screenshot.h"
#include "frame/UI.h"
#include "screens/BossBeans.h"
#include "screens/FarmBossGiveUpLayer.h"
#include "screens/FarmGameFinishTipsLayer.h"
#include "screens/FarmGameGiveUpLayer.h"
#include "screens/FruitGameGotLayer.h"
#include "screens/MissionStartLayer.h"
#include "stage/FarmGameMessageLayer.h"
#include "testkit/NodeBox.h"
#include "testkit/TextsLeftInEnglish.h"
#include "texts/LanguageType.h"

namespace {

// Labels whose drawn box leaves the 580-unit-wide panel column of the dialogs.
std::vector<std::string> labelsOffPanel(const engine::Node* node) {
    std::vector<std::string> out;
    for (const auto& child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (auto* l = dynamic_cast<const engine::Label*>(child.get()); l && !l->getString().empty()) {
            const engine::Rect box = worldBox(*l);
            if (box.getMinX() < 30 || box.getMaxX() > 610) out.push_back(l->getString());
        }
        for (auto& s : labelsOffPanel(child.get())) out.push_back(s);
    }
    return out;
}

// Where a label's text is drawn, null for no label or no text. A bitmap
// label's glyph pictures reach past its advances at the sides; above and
// below they hold the font's empty rows, so only its middle line is kept
// there.
std::optional<engine::Rect> textBox(const engine::Node& node) {
    if (auto* l = dynamic_cast<const engine::Label*>(&node); l && !l->getString().empty()) return worldBox(*l);
    auto* b = dynamic_cast<const engine::BitmapLabel*>(&node);
    if (!b || b->getString().empty()) return std::nullopt;
    const engine::Rect drawn = worldBox(*b, b->getDrawnBox()), content = worldBox(*b);
    return engine::Rect(drawn.origin.x, content.origin.y + content.size.height / 2, drawn.size.width, 0);
}

// Labels that stand on a box or a button beside them (their centre inside
// it) but run over its edge.
std::vector<std::string> labelsOverTheirBox(const engine::Node* node) {
    std::vector<std::string> out;
    const auto& children = node->getChildren();
    for (const auto& child : children) {
        if (!child->isVisible()) continue;
        for (auto& s : labelsOverTheirBox(child.get())) out.push_back(s);
        const std::optional<engine::Rect> text = textBox(*child);
        if (!text) continue;
        const engine::Rect box = *text;
        const engine::Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        const engine::Node* holder = nullptr;
        engine::Rect holderBox;
        for (const auto& other : children) {
            if (!other->isVisible() ||
                !(dynamic_cast<const engine::Scale9Sprite*>(other.get()) || dynamic_cast<const engine::ControlButton*>(other.get())))
                continue;
            const engine::Rect r = worldBox(*other);
            if (!r.containsPoint(centre)) continue;
            if (!holder || r.size.width * r.size.height < holderBox.size.width * holderBox.size.height) {
                holder = other.get();
                holderBox = r;
            }
        }
        if (!holder) continue;
        constexpr float slack = 1;
        if (box.origin.x < holderBox.origin.x - slack || box.origin.y < holderBox.origin.y - slack ||
            box.origin.x + box.size.width > holderBox.origin.x + holderBox.size.width + slack ||
            box.origin.y + box.size.height > holderBox.origin.y + holderBox.size.height + slack)
            out.push_back(UI::labelText(child.get()));
    }
    return out;
}

struct Language {
    int code;
    const char* tag;
    bool picture;  // kept as a PNG; every language is checked for texts off their panel
};
constexpr Language kLanguages[] = {
    {kLanguageEnglish, "en", true},     {kLanguageFrench, "fr", true},     {kLanguagePhilippines, "ph", true},
    {kLanguageChinese, "ch", true},     {kLanguageJapanese, "jp", true},   {kLanguageThailand, "th", true},
    {kLanguageItalian, "it", false},    {kLanguageGerman, "ge", false},    {kLanguageSpanish, "sp", false},
    {kLanguageRussian, "ru", false},    {kLanguageKorean, "ko", false},    {kLanguagePortuguese, "po", false},
    {kLanguageIndonesia, "id", false},  {kLanguageIndia, "in", false},     {kLanguageMalaysia, "my", false},
    {kLanguageVietnam, "vn", false}};

}  // namespace

class ScreenshotTest : public ScreensTest {
protected:
    void shoot(const std::string& name, const engine::Node* screen) {
        app->stepFrames(2);
        EXPECT_EQ(labelsOffPanel(screen), std::vector<std::string>{}) << name;
        EXPECT_EQ(labelsOverTheirBox(screen), std::vector<std::string>{}) << name;
        EXPECT_EQ(textsLeftInEnglish(screen), std::vector<std::string>{}) << name;
        if (!picture_) return;
        auto picture = engine::renderRunningScene();
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->savePng(artifactPath(name + ".png")));
    }
    bool picture_ = true;
    void clear() {
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->step();
    }
    template <class T>
    std::shared_ptr<T> result(const StageResultArgs& args) {
        auto screen = LayoutLayer::create<T>();
        screen->setCallbackListener(FinishedStage(G_testStage));
        screen->initData(args);
        G_testStage->layer->addChild(screen->createLayer().get());
        return screen;
    }
};

TEST_F(ScreenshotTest, LevelStartWinScreenAndOffersInEveryLanguage) {
    reachStage(8);
    for (const auto& lang : kLanguages) {
        SCOPED_TRACE(lang.tag);
        ASSERT_TRUE(Localizable::select(lang.code));
        picture_ = lang.picture;
        const std::string tag = lang.tag;

        auto classic = MissionStartLayer::open(mainLayer, 7);
        shoot("levelstart_classic_" + tag, classic->layer);
        clear();
        auto boss = MissionStartLayer::open(mainLayer, 10);
        shoot("levelstart_boss_" + tag, boss->layer);
        boss->onPlayClick();
        auto bonus = boss->bossBeans.lock();
        ASSERT_TRUE(bonus);
        shoot("bossbonus_" + tag, bonus->layer);
        clear();

        // Goal counts from none to past their totals and up to three
        // digits, in rows of one to four goals: each in its own pill.
        for (int id : {1, 73, 31, 7}) {
            auto s = openAndSettle(id);
            const auto& pills = s->tab_itemTargetBoxList;
            for (std::size_t k = 0; k + 1 < s->missionOrder.size(); ++k)
                EXPECT_GE(worldBox(*pills[k + 1]).getMinX() - worldBox(*pills[k]).getMaxX(), 6) << "stage " << id;
            int count = 0;
            for (int add : {0, 30, 969}) {
                for (int type : s->missionOrder) s->UpdateItemTargetCount(type, add);
                count += add;
                if (id == 31 && count == 999 && picture_) {
                    app->stepFrames(2);
                    EXPECT_TRUE(engine::saveScreenshot(artifactPath("goals_" + tag + ".png")));
                }
                EXPECT_EQ(labelsOverTheirBox(s->layer), std::vector<std::string>{}) << "stage " << id << " at " << count;
            }
            if (id != 7) clear();
        }
        // The prop confirmation over a stage, in the player's language.
        auto confirm = LayoutLayer::create<FarmGameMessageLayer>();
        confirm->initData({});
        G_testStage->layer->addChild(confirm->createLayer().get());
        app->advance(1);
        shoot("propconfirm_" + tag, confirm->layer);
        if (lang.code != kLanguageEnglish) {
            EXPECT_NE(UI::labelText(confirm->lb_question.get()), "Use this prop here?") << "left in English";
            EXPECT_NE(UI::labelText(confirm->lb_no.get()), "No") << "left in English";
        }
        confirm->removeOwnLayer();

        auto banner = LayoutLayer::create<FarmGameFinishTipsLayer>();
        banner->setCallbackListener([] {});
        G_testStage->layer->addChild(banner->createLayer().get());
        app->advance(1);
        shoot("banner_" + tag, banner->layer);
        clear();

        for (int id : {7, 10}) {
            auto s = openAndSettle(id);
            const Stage record = s->stageInfoData;
            std::map<int, ItemTargetCount> got;
            for (const auto& t : record.level.goals()) got[t.type] = {t.amount, t.type};
            auto win = result<FruitGameGotLayer>({record, got, 2});
            app->advance(1.5f);
            shoot((id == 10 ? "win_boss_" : "win_classic_") + tag, win->layer);
            clear();

            s = openAndSettle(id);
            for (auto& [type, g] : got) g.amount /= 2;
            std::shared_ptr<GiveUpOffer> offer;
            if (id == 10)
                offer = result<FarmBossGiveUpLayer>({record, got, 0});
            else
                offer = result<FarmGameGiveUpLayer>({record, got, 0});
            shoot((id == 10 ? "offer_boss_" : "offer_classic_") + tag, offer->layer);
            clear();
        }
    }
}
