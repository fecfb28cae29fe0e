// The screen drawn: stage 1 and stage 10 at rest, the pause screen. Each is
// kept as a PNG of the run and checked by a few pixels.

#include "StageFixture.h"

#include "engine/renderer.h"
#include "engine/screenshot.h"

namespace {
int luminance(engine::Color4B c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }
int spread(engine::Color4B a, engine::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
// Screen point (y up) to the picture's pixel (y down).
engine::Color4B at(const engine::Renderer& r, int x, int y) { return r.readPixel(x, 1135 - y); }
}  // namespace

TEST_F(StageTest, ScreenshotsOfStagesAtRestAndThePauseScreen) {
    openAndSettle(1);
    auto rest = engine::renderRunningScene();
    ASSERT_TRUE(rest);
    EXPECT_TRUE(rest->savePng(artifactPath("stage1_rest.png")));
    // Opaque everywhere; the board, the goal panel and the props bar differ from the sky.
    const auto sky = at(*rest, 320, 900);
    EXPECT_EQ(at(*rest, 5, 5).a, 255);
    EXPECT_GT(spread(at(*rest, 40, 216), sky), 30) << "a piece in cell 57";
    EXPECT_GT(spread(at(*rest, 12, 80), sky), 30) << "props bar";
    EXPECT_GT(spread(at(*rest, 249, 1064), at(*rest, 249, 1116)), 20) << "goal icon over its panel";

    G_testStage->onStopClick();
    app->stepFrames(2);
    auto paused = engine::renderRunningScene();
    ASSERT_TRUE(paused);
    EXPECT_TRUE(paused->savePng(artifactPath("stage1_pause.png")));
    // The shade darkens what lies outside the panel; the panel is bright.
    EXPECT_LT(luminance(at(*paused, 20, 216)), luminance(at(*rest, 20, 216)) * 2 / 3 + 1);
    EXPECT_GT(luminance(at(*paused, 320, 790)), 100) << "panel";
    EXPECT_GT(spread(at(*paused, 320, 690), at(*paused, 320, 620)), 30) << "continue button";

    mainLayer->removeAllChildren(true);
    app->stepFrames(2);
    G_testStage.reset();
    openAndSettle(10);
    auto boss = engine::renderRunningScene();
    ASSERT_TRUE(boss);
    EXPECT_TRUE(boss->savePng(artifactPath("stage10_rest.png")));
    // The boar stands where stage 1 shows only the sky; its health bar is drawn.
    EXPECT_GT(spread(at(*boss, 548, 858), at(*rest, 548, 858)), 30) << "boar";
    EXPECT_GT(spread(at(*boss, 300, 934), at(*rest, 300, 934)), 30) << "health bar fill against the empty mission bar";
}

TEST_F(StageTest, APailShowsHowFullItIsAtAGlance) {
    auto s = openAndSettle(100);
    ASSERT_EQ(s->fruitChessBox->cb_cgArray[17].item.cg_value, Constants::GOODSTYPE_PAIL);
    const auto centre = s->fruitChessBox->getXYWithIndex(17);
    // The drops sit on the top right of the pail: one per hit since it last spilled.
    auto picture = [&](bool hit) {
        if (hit) {
            s->boardFlow->UpdatePailStatus({{17, FlowerHit{17, 1}}});
            s->boardFlow->FlowerOrPailAnimation();
        }
        app->advance(0.6f);
        return engine::renderRunningScene();
    };
    const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y) + 176;
    auto empty = picture(false);
    auto once = picture(true);
    auto twice = picture(true);
    ASSERT_TRUE(empty && once && twice);
    EXPECT_TRUE(twice->savePng(artifactPath("stage100_pail_twice.png")));
    // Pixels that change in a box over the pail's top right corner.
    auto changed = [&](const engine::Renderer& a, const engine::Renderer& b, int left) {
        int n = 0;
        for (int dx = left; dx < left + 14; ++dx)
            for (int dy = 12; dy < 34; ++dy) n += spread(at(a, x + dx, y + dy), at(b, x + dx, y + dy)) > 60;
        return n;
    };
    EXPECT_GT(changed(*once, *empty, 18), 40) << "one drop after the first hit";
    EXPECT_GT(changed(*twice, *once, 4), 40) << "a second drop after the second hit";
}

TEST_F(StageTest, AFlowerShowsHowFarItHasBloomedAtAGlance) {
    auto s = openAndSettle(12);
    ASSERT_EQ(s->fruitChessBox->cb_cgArray[18].item.cg_value, Constants::GOODSTYPE_FLOWERS);
    const auto centre = s->fruitChessBox->getXYWithIndex(18);
    auto picture = [&](bool hit) {
        if (hit) {
            s->boardFlow->UpdateFlower({{18, FlowerHit{18, 1}}});
            s->boardFlow->FlowerOrPailAnimation();
        }
        app->advance(0.6f);
        return engine::renderRunningScene();
    };
    auto bud = picture(false);
    auto once = picture(true);
    auto twice = picture(true);
    ASSERT_TRUE(bud && once && twice);
    EXPECT_TRUE(twice->savePng(artifactPath("stage12_flower_twice.png")));
    // A badge of petals on the flower's top right: one per hit so far.
    const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y) + 176;
    auto changed = [&](const engine::Renderer& a, const engine::Renderer& b, int left) {
        int n = 0;
        for (int dx = left; dx < left + 14; ++dx)
            for (int dy = 12; dy < 34; ++dy) n += spread(at(a, x + dx, y + dy), at(b, x + dx, y + dy)) > 60;
        return n;
    };
    EXPECT_GT(changed(*once, *bud, 18), 40) << "one petal after the first hit";
    EXPECT_GT(changed(*twice, *once, 4), 40) << "a second petal after the second hit";
}
