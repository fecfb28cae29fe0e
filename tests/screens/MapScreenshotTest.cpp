// The map drawn: a new player's start, scrolled to stage 80, with stars,
// the top bar in long and non-Latin languages, dialogs over it, and the
// wallet on every way to and from a level start. Each is kept as a PNG of
// the run and checked by a few pixels.

#include "MapFixture.h"

#include <functional>

#include "engine/bitmap_label.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "engine/sprite.h"
#include "screens/BossBeans.h"
#include "screens/CulledLayer.h"
#include "screens/FarmGameGiveUpLayer.h"
#include "screens/FruitGameGotLayer.h"
#include "screens/MissionStartLayer.h"
#include "testkit/NodeBox.h"
#include "testkit/TextsLeftInEnglish.h"

namespace {
int spread(engine::Color4B a, engine::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
// Screen point (y up) to the picture's pixel (y down).
engine::Color4B at(const engine::Renderer& r, engine::Vec2 p) {
    return r.readPixel(static_cast<int>(p.x), 1135 - static_cast<int>(p.y));
}
bool yellowish(engine::Color4B c) { return c.r > 200 && c.g > 140 && c.b < 120; }

// The dialogs' shade (#000000a0 over the whole screen) leaves 95/255 of
// every pixel it covers: checked at the corners and beside the panels.
void expectShaded(const engine::Renderer& bare, const engine::Renderer& shaded) {
    const engine::Vec2 outsidePanels[] = {{0, 0}, {639, 0}, {0, 1135}, {639, 1135}, {8, 600}, {632, 600}, {320, 12}};
    for (const engine::Vec2 p : outsidePanels) {
        const engine::Color4B under = at(bare, p), over = at(shaded, p);
        EXPECT_NEAR(over.r, under.r * 95 / 255.0, 2) << p.x << "," << p.y;
        EXPECT_NEAR(over.g, under.g * 95 / 255.0, 2) << p.x << "," << p.y;
        EXPECT_NEAR(over.b, under.b * 95 / 255.0, 2) << p.x << "," << p.y;
    }
}
}  // namespace

// The level start over a new player's map, and a shop opened from the map.
TEST_F(MapTest, DialogsOverTheMapDimItByTheirShade) {
    auto map = openMap();
    app->advance(1.0f);
    auto levelStart = engine::renderRunningScene();
    ASSERT_TRUE(levelStart);
    EXPECT_TRUE(levelStart->savePng(artifactPath("map_level_start.png")));
    ScreenProbe::topDialogLayer()->removeOwnLayer();
    app->step();
    auto bare = engine::renderRunningScene();
    ASSERT_TRUE(bare);
    {
        SCOPED_TRACE("level start");
        expectShaded(*bare, *levelStart);
    }
    map->onBeansClick();
    app->advance(1.0f);
    ASSERT_EQ(ScreenProbe::topDialog(), "FarmInBillingPurchaseLayer");
    auto shop = engine::renderRunningScene();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->savePng(artifactPath("map_coin_shop.png")));
    ScreenProbe::topDialogLayer()->removeOwnLayer();
    app->step();
    bare = engine::renderRunningScene();
    ASSERT_TRUE(bare);
    SCOPED_TRACE("coin shop");
    expectShaded(*bare, *shop);
}

TEST_F(MapTest, ScreenshotOfANewPlayersMap) {
    auto map = openMap();
    ScreenProbe::topDialogLayer()->removeOwnLayer();
    app->advance(1.0f);
    auto shot = engine::renderRunningScene();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->savePng(artifactPath("map_start.png")));
    const auto open = at(*shot, onScreen(*map, 1) + engine::Vec2{0, -20});
    const auto locked = at(*shot, onScreen(*map, 3) + engine::Vec2{0, -20});
    EXPECT_GT(open.b, open.r + 40) << "stage 1 blue";
    EXPECT_LT(spread(locked, {locked.r, locked.r, locked.r, 255}), 30) << "stage 3 grey";
    EXPECT_GT(spread(at(*shot, {320, 1120}), at(*shot, {320, 600})), 60) << "top bar over the meadow";
}

TEST_F(MapTest, ScreenshotScrolledToStage80DrawsOnlyWhatIsInView) {
    pastFirstStage();
    reachStage(81);
    for (int id = 1; id <= 80; ++id) StageDataPlayer::instance().clearOneStage(id, 1 + id % 3);
    auto map = openMap();
    scrollTo(*map, 80);
    app->advance(0.5f);
    auto shot = engine::renderRunningScene();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->savePng(artifactPath("map_stage80.png")));
    auto* base = dynamic_cast<CulledLayer*>(levels(*map).buttonBaseLayer.get());
    ASSERT_NE(base, nullptr);
    EXPECT_GT(base->lastDrawnChildren(), 20);
    EXPECT_LT(base->lastDrawnChildren(), static_cast<int>(base->getChildrenCount()) / 4);
    EXPECT_GT(at(*shot, onScreen(*map, 80) + engine::Vec2{0, -20}).r, 150) << "boss stage 80 red";
}

TEST_F(MapTest, ScreenshotWithStarsUnderTheButtons) {
    reachStage(12);
    const std::pair<int, int> stars[] = {{1, 3}, {2, 1}, {3, 2}, {4, 3}, {5, 2}, {6, 3}, {7, 1}, {8, 3}, {9, 2}, {10, 3}, {11, 1}};
    for (auto [id, n] : stars) StageDataPlayer::instance().clearOneStage(id, n);
    auto map = openMap();
    scrollTo(*map, 7);
    app->advance(0.5f);
    auto shot = engine::renderRunningScene();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->savePng(artifactPath("map_stars.png")));
    // The middle star of a badge sits 50 units under its button.
    for (int id : {2, 4, 7}) EXPECT_TRUE(yellowish(at(*shot, onScreen(*map, id) + engine::Vec2{0, -50}))) << id;
}

namespace {
// The top bar's figures that run into one of its icons or plus signs.
std::vector<std::string> figuresOverTheirIcons(const Map& map) {
    std::vector<std::string> out;
    const engine::Node* bar = map.layer->getChildByName("topbar");
    for (const engine::Node* figure : {map.lb_time.get(), map.lb_beans.get(), map.lb_diamon.get()}) {
        auto* label = dynamic_cast<const engine::BitmapLabel*>(figure);
        if (!label) continue;
        const engine::Rect drawn = worldBox(*label, label->getDrawnBox());
        for (const auto& piece : bar->getChildren())
            if (dynamic_cast<const engine::Sprite*>(piece.get()) && worldBox(*piece).intersectsRect(drawn))
                out.push_back(label->getString());
    }
    return out;
}
}  // namespace

// A rich wallet's figures keep clear of the icons and plus signs.
TEST_F(MapTest, ScreenshotsOfTheTopBarInGermanFrenchRussianThaiAndJapanese) {
    pastFirstStage();
    setHearts(3);
    PlayerData::getInstance().addBeans(1234567 - PlayerData::getInstance().getBeans());
    PlayerData::getInstance().addGolds(987654 - PlayerData::getInstance().getGolds());
    for (auto [language, file] : std::vector<std::pair<int, const char*>>{
             {kLanguageGerman, "map_de.png"}, {kLanguageFrench, "map_fr.png"}, {kLanguageRussian, "map_ru.png"}, {kLanguageThailand, "map_th.png"},
             {kLanguageJapanese, "map_jp.png"}}) {
        Map::dropInstance();
        mainLayer->removeAllChildren(true);
        Localizable::select(language);
        auto map = openMap();
        app->advance(0.5f);
        EXPECT_EQ(figuresOverTheirIcons(*map), std::vector<std::string>{}) << file;
        EXPECT_EQ(textsLeftInEnglish(map->layer), std::vector<std::string>{}) << file;
        EXPECT_TRUE(engine::saveScreenshot(artifactPath(file))) << file;
    }
    Localizable::select(0);
}

namespace {
// Pixels the scene leaves bare: drawn over black and over white, only they differ.
int barePixels() {
    auto overBlack = engine::Renderer::createSoftware(640, 1136);
    auto overWhite = engine::Renderer::createSoftware(640, 1136);
    overBlack->clear({0, 0, 0, 255});
    overWhite->clear({255, 255, 255, 255});
    engine::Director::getInstance().drawScene(*overBlack);
    engine::Director::getInstance().drawScene(*overWhite);
    int bare = 0;
    for (int y = 0; y < 1136; ++y)
        for (int x = 0; x < 640; ++x) {
            const engine::Color4B a = overBlack->readPixel(x, y), b = overWhite->readPixel(x, y);
            bare += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    return bare;
}

// The mean colour of the middle half of a node's box.
engine::Color4B meanInside(const engine::Renderer& r, const engine::Node& node) {
    const engine::Rect box = worldBox(node);
    long sum[3] = {}, n = 0;
    for (float y = box.getMinY() + box.size.height / 4; y < box.getMaxY() - box.size.height / 4; ++y)
        for (float x = box.getMinX() + box.size.width / 4; x < box.getMaxX() - box.size.width / 4; ++x) {
            const engine::Color4B c = at(r, {x, y});
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, ++n;
        }
    if (n == 0) return {};
    return {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
            static_cast<std::uint8_t>(sum[2] / n), 255};
}

// The icons' own hues hold under any number of dialog shades.
bool red(engine::Color4B c) { return c.r > 2 * c.g && c.r > 2 * c.b; }
bool golden(engine::Color4B c) { return c.r > 2 * c.b && c.g > c.b * 3 / 2; }
bool blue(engine::Color4B c) { return c.b > c.r * 3 / 2 && c.b > c.g; }
const std::pair<std::string_view, bool (*)(engine::Color4B)> kIconHues[] = {
    {"map_heart_icon.png", red}, {"map_coin_icon.png", golden}, {"map_gem_icon.png", blue}};
}  // namespace

class MapWalletTest : public MapTest {
protected:
    std::shared_ptr<MissionStartLayer> tapStage(int id) {
        scrollTo(*Map::existing(), id);
        app->tap(onScreen(*Map::existing(), id));
        app->step();
        return find<MissionStartLayer>();
    }
    // A fresh map with `furthest` reached, and the level start a tap on the
    // button of stage `id` opens.
    std::shared_ptr<MissionStartLayer> levelStartFromTheMap(int furthest, int id) {
        pastFirstStage();
        reachStage(furthest);
        openMap();
        app->advance(1);
        return tapStage(id);
    }
    template <class Screen>
    void tapOn(std::string_view outlet) {
        auto screen = find<Screen>();
        ASSERT_TRUE(screen);
        tapOutlet(*screen, outlet);
    }
    // The level start of stage `id`, the furthest, opened from the map and
    // settled, then a tap on one of its buttons.
    void tapOnLevelStart(int id, std::string_view outlet) {
        ASSERT_TRUE(levelStartFromTheMap(id, id));
        app->advance(1);
        tapOn<MissionStartLayer>(outlet);
    }
    // Plays stage 2 from its button on the map to its end, won or lost,
    // and leaves the banner behind.
    void playStageTwoToItsEnd(bool win) {
        auto start = levelStartFromTheMap(2, 2);
        ASSERT_TRUE(start);
        tapOutlet(*start, "_tBtn_play");
        ASSERT_TRUE(G_testStage);
        app->advance(2.6f);
        auto& board = *G_testStage->fruitChessBox;
        for (const auto& t : G_testStage->stageInfoData.level.goals())
            board.cb_HadGetItemTargets[t.type] = {win ? t.amount : 0, t.type};
        board.cb_remainNumberOfTurns = 0;
        G_testStage->boardFlow->loadSettlementGotLayer();
        for (int i = 0; i < 40 && !find<FruitGameGotLayer>() && !find<GiveUpOffer>(); ++i) app->advance(0.25f);
        app->advance(1.5f);
    }

    // The top bar whole on the screen, drawn with its icons over every
    // dialog, showing the player's hearts, coins and gems; nothing bare.
    void expectWalletInView(const std::string& moment) {
        SCOPED_TRACE(moment);
        auto map = Map::existing();
        ASSERT_TRUE(map);
        EXPECT_EQ(barePixels(), 0) << "no part of the screen is left unpainted";
        auto shot = engine::renderRunningScene();
        ASSERT_TRUE(shot);
        const engine::Node* bar = map->layer->getChildByName("topbar");
        ASSERT_TRUE(bar);
        int icons = 0;
        for (const auto& piece : bar->getChildren()) {
            const engine::Rect box = worldBox(*piece);
            if (box.size.width < 640) {  // the bar's backing runs off both edges
                EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= 640)
                    << "cut at the edge: " << box.getMinX() << ".." << box.getMaxX();
            }
            auto* sprite = dynamic_cast<const engine::Sprite*>(piece.get());
            const std::string frame = sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
            for (const auto& [icon, hue] : kIconHues) {
                if (frame != icon) continue;
                ++icons;
                const engine::Color4B c = meanInside(*shot, *piece);
                EXPECT_TRUE(hue(c)) << icon << " drawn " << +c.r << "," << +c.g << "," << +c.b;
            }
        }
        EXPECT_EQ(icons, 3);
        PlayerData& player = PlayerData::getInstance();
        EXPECT_EQ(label(map->lb_hearts), std::to_string(player.getHearts().hearts));
        EXPECT_EQ(label(map->lb_beans), std::to_string(player.getBeans()));
        EXPECT_EQ(label(map->lb_diamon), std::to_string(player.getGolds()));
    }
};

// Every way onto the map and to a level start or a pop-up over it, checked
// as it happens (the map's timelines running) and at rest. One save runs
// through the paths in order: the win walks from the furthest stage.
TEST_F(MapWalletTest, TheWalletStaysInViewAndNothingIsLeftBareOnEveryPath) {
    struct Path {
        const char* name;
        std::function<void()> reach;  // the last input comes last
        const char* standing;         // the dialog at rest over the map, "" for none
    };
    const Path paths[] = {
        {"first start", [this] { openMap(); }, "MissionStartLayer"},
        {"stage button", [this] { ASSERT_TRUE(levelStartFromTheMap(2, 2)); }, "MissionStartLayer"},
        {"won stage, walk to the next level start",
         [this] {
             playStageTwoToItsEnd(true);
             tapOn<FruitGameGotLayer>("btn_next");
         },
         "MissionStartLayer"},
        {"lost stage given up",
         [this] {
             playStageTwoToItsEnd(false);
             tapOn<FarmGameGiveUpLayer>("btn_giveup");
         },
         ""},
        {"level start closed",
         [this] { tapOnLevelStart(2, "tBtn_close"); },
         ""},
        {"prop purchase over the level start",
         [this] { tapOnLevelStart(4, "tBtn_item1"); },
         "PurchasePropsItemLayer"},
        {"boss bonus dialog",
         [this] { tapOnLevelStart(10, "_tBtn_play"); },
         "BossBeans"},
        {"boss bonus dialog closed",
         [this] {
             tapOnLevelStart(10, "_tBtn_play");
             app->advance(1);
             tapOn<BossBeans>("tBtn_close");
         },
         ""},
        {"login rewards at start-up",
         [this] {
             pastFirstStage();
             openMap()->OnTaskWeekClick();  // as the start-up opens them
         },
         "TaskLoginView"},
    };
    int n = 0;
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        Map::dropInstance();
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        app->step();
        path.reach();
        if (HasFatalFailure()) return;
        app->step();
        expectWalletInView("at once");
        app->advance(0.15f);
        expectWalletInView("while the timelines run");
        app->advance(1.2f);
        expectWalletInView("at rest");
        EXPECT_EQ(ScreenProbe::topDialog(), path.standing);
        EXPECT_TRUE(engine::saveScreenshot(artifactPath("map_wallet_" + std::to_string(++n) + ".png")));
    }
}
