// The map drawn: a new player's start, scrolled to stage 80, with stars,
// the top bar in long and non-Latin languages, and dialogs over it. Each is kept as a PNG of
// the run and checked by a few pixels.

#include "MapFixture.h"

#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "screens/CulledLayer.h"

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

TEST_F(MapTest, ScreenshotsOfTheTopBarInGermanRussianThaiAndJapanese) {
    pastFirstStage();
    setHearts(3);
    for (auto [language, file] : std::vector<std::pair<int, const char*>>{
             {kLanguageGerman, "map_de.png"}, {kLanguageRussian, "map_ru.png"}, {kLanguageThailand, "map_th.png"},
             {kLanguageJapanese, "map_jp.png"}}) {
        Map::dropInstance();
        mainLayer->removeAllChildren(true);
        Localizable::select(language);
        auto map = openMap();
        app->advance(0.5f);
        EXPECT_TRUE(engine::saveScreenshot(artifactPath(file))) << file;
    }
    Localizable::select(0);
}
