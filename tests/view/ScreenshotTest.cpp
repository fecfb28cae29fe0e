// A board in mid-effect draws its pieces, overlays and effect nodes.

#include "ViewFixture.h"

#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "engine/sprite.h"

namespace {

bool differs(const engine::Renderer& a, const engine::Renderer& b, engine::Point centre, int radius) {
    int changed = 0;
    for (int dy = -radius; dy <= radius; dy += 2)
        for (int dx = -radius; dx <= radius; dx += 2) {
            const int x = static_cast<int>(centre.x) + dx, y = 1136 - static_cast<int>(centre.y) + dy;
            const auto p = a.readPixel(x, y), q = b.readPixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++changed;
        }
    return changed > 4;
}

}  // namespace

TEST_F(ViewTest, MidEffectFrameDrawsPiecesOverlaysAndEffects) {
    frames(1);
    const auto empty = engine::renderRunningScene();
    const auto piece = centre(1);
    const auto black = empty->readPixel(static_cast<int>(piece.x), 1136 - static_cast<int>(piece.y));
    EXPECT_GT(black.r + black.g + black.b, 60) << "the board's pieces are drawn";

    const auto ice = centre(12), focus = centre(45), burst = centre(30);
    view->AddIceLander(12, ice.x, ice.y, false);
    view->SetFruitFocusTipsAnim(focus.x, focus.y, "focusTipsAnim");
    EffectTimeLine line;
    EffectEntry combo;
    combo.kind = EffectEntry::Kind::Combo;
    combo.timeline = "shizixiaochu4";
    combo.reports = true;
    combo.x = burst.x;
    combo.y = burst.y;
    combo.z = 2;
    line.waitingStep().entries.push_back(combo);
    view->playTimeLine(line, [] {});
    frames(8);
    const auto busy = engine::renderRunningScene();
    EXPECT_TRUE(differs(*empty, *busy, ice, 30)) << "ice overlay";
    EXPECT_TRUE(differs(*empty, *busy, focus, 40)) << "focus frame";
    EXPECT_TRUE(differs(*empty, *busy, burst, 40)) << "combo burst";
    EXPECT_FALSE(differs(*empty, *busy, centre(57), 20)) << "an untouched cell";
}

// A dirty piece keeps its kind's colour at its rim: a dirty cat must not read
// as the purple dog, nor a dirty dog as the cat.
TEST(PieceArt, DirtyPiecesKeepTheRimColourOfTheirKind) {
    engine::HeadlessApp app;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("fruit.json");
    const int cat = 4, dog = 3;
    const int codes[] = {cat, cat + 6, dog, dog + 6};
    for (int k = 0; k < 4; ++k) {
        auto sprite = engine::Sprite::createWithSpriteFrameName("fruit_type_" + std::to_string(codes[k]) + ".png");
        ASSERT_TRUE(sprite);
        sprite->setPosition(100.0f + 120 * k, 500);
        app.scene()->addChild(sprite.get());
    }
    app.step();
    const auto shot = engine::renderRunningScene();
    ASSERT_TRUE(shot);
    // Left edge of the disc, a few pixels in from its outline.
    auto rim = [&](int k) { return shot->readPixel(100 + 120 * k - 31, 1136 - 499); };
    auto spread = [](engine::Color4B a, engine::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    EXPECT_LT(spread(rim(1), rim(0)), spread(rim(1), rim(2))) << "the dirty cat's rim reads as the cat";
    EXPECT_LT(spread(rim(3), rim(2)), spread(rim(3), rim(0))) << "the dirty dog's rim reads as the dog";
}
