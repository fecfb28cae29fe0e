// The screen drawn: stage 1 and stage 10 at rest, the pause screen. Each is
// kept as a PNG of the run and checked by a few pixels. And the fast pixel
// loops against the plain ones on a real stage.

#include "StageDriving.h"

#include <utility>

#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "engine/soft_raster.h"
#include "testkit/HeadlessFlow.h"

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
    // The shade (#000000a0) leaves 95/255 of what lies outside the panel,
    // out to the screen's corners; the panel is bright.
    for (auto [x, y] : {std::pair{20, 216}, {0, 0}, {639, 1135}, {630, 600}, {320, 1120}}) {
        const engine::Color4B under = at(*rest, x, y), over = at(*paused, x, y);
        EXPECT_NEAR(over.r, under.r * 95 / 255.0, 2) << x << "," << y;
        EXPECT_NEAR(over.g, under.g * 95 / 255.0, 2) << x << "," << y;
        EXPECT_NEAR(over.b, under.b * 95 / 255.0, 2) << x << "," << y;
    }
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

// A pail's drops and a flower's petals sit on its top right: one per hit
// since it last spilled or bloomed.
TEST_F(StageTest, APailAndAFlowerShowTheirHitsAtAGlance) {
    struct Case {
        const char* name;
        int stage, cell, code;
        bool (BoardFlow::*hit)(const std::map<int, FlowerHit>&);
        const char* png;
    };
    const Case cases[] = {
        {"pail", 100, 17, Constants::GOODSTYPE_PAIL, &BoardFlow::UpdatePailStatus, "stage100_pail_twice.png"},
        {"flower", 12, 18, Constants::GOODSTYPE_FLOWERS, &BoardFlow::UpdateFlower, "stage12_flower_twice.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = openAndSettle(c.stage);
        ASSERT_EQ(s->fruitChessBox->cb_cgArray[c.cell].item.cg_value, c.code);
        const auto centre = s->fruitChessBox->getXYWithIndex(c.cell);
        auto picture = [&](bool hit) {
            if (hit) {
                ((*s->boardFlow).*c.hit)({{c.cell, FlowerHit{c.cell, 1}}});
                s->boardFlow->FlowerOrPailAnimation();
            }
            app->advance(0.6f);
            return engine::renderRunningScene();
        };
        const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y) + 176;
        auto untouched = picture(false);
        auto once = picture(true);
        auto twice = picture(true);
        ASSERT_TRUE(untouched && once && twice);
        EXPECT_TRUE(twice->savePng(artifactPath(c.png)));
        // Pixels that change in a box over the top right corner.
        auto changed = [&](const engine::Renderer& a, const engine::Renderer& b, int left) {
            int n = 0;
            for (int dx = left; dx < left + 14; ++dx)
                for (int dy = 12; dy < 34; ++dy) n += spread(at(a, x + dx, y + dy), at(b, x + dx, y + dy)) > 60;
            return n;
        };
        EXPECT_GT(changed(*once, *untouched, 18), 40) << "one mark after the first hit";
        EXPECT_GT(changed(*twice, *once, 4), 40) << "a second mark after the second hit";
    }
}

namespace {
// Pixels where the fast pixel loops and the plain ones disagree on the
// running scene.
int pixelsDrawnDifferently() {
    auto fast = engine::renderRunningScene();
    engine::detail::setPlainPixelLoops(true);
    auto plain = engine::renderRunningScene();
    engine::detail::setPlainPixelLoops(false);
    if (!fast || !plain) return -1;
    int differ = 0;
    for (int y = 0; y < 1136; ++y)
        for (int x = 0; x < 640; ++x) differ += fast->readPixel(x, y) != plain->readPixel(x, y);
    return differ;
}
}  // namespace

// The fast loops (wide blends, spread rows, a clear left out under the
// backdrop) draw a real stage exactly as one pixel at a time would: at rest,
// and through a swap's clears, falling pieces and effects.
TEST_F(StageTest, FastPixelLoopsDrawARealStageAsThePlainOnesDo) {
    auto s = openAndSettle(10);
    EXPECT_EQ(pixelsDrawnDifferently(), 0) << "at rest";
    const auto swap = firstPlainClearingSwap(*s->fruitChessBox);
    ASSERT_TRUE(swap);
    driving::drag(*app, driving::cellPoint(*s, swap->first), driving::cellPoint(*s, swap->second));
    for (int frame = 2; frame <= 60; ++frame) {  // frame 1 came with the drag's lift
        app->step();
        if (frame % 6 == 0) {
            EXPECT_EQ(pixelsDrawnDifferently(), 0) << "frame " << frame << " of the swap";
        }
    }
}
