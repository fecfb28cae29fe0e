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
