#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/bitmap_label.h"
#include "engine/headless_app.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/scale9_sprite.h"
#include "engine/screenshot.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "support/media_fixtures.h"

using namespace engine;

namespace {

using media_test::TestAtlas;

bool near(Color4B a, Color4B b, int tol = 8) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Pixels are read in screen rows (y down): design y maps to row 1135 - y.
Color4B at(const Renderer& r, int x, int designY) { return r.readPixel(x, 1135 - designY); }

struct ScreenshotFixture : ::testing::Test {
    TestAtlas atlas;  // "red.png", "green.png", "blue.png" 40x40; "panel.png" 30x30 with a 10 border
    HeadlessApp app;
};

TEST_F(ScreenshotFixture, SpritesColoursOpacityAndOrder) {
    auto red = Sprite::createWithSpriteFrameName("red.png");
    red->setPosition(100, 100);
    auto blue = Sprite::createWithSpriteFrameName("blue.png");
    blue->setPosition(110, 100);  // overlaps red, added later but drawn below (z -1)
    auto faded = Sprite::createWithSpriteFrameName("green.png");
    faded->setPosition(300, 300);
    faded->setOpacity(128);
    auto tinted = Sprite::createWithSpriteFrameName("green.png");  // white-ish tint test via colour
    tinted->setPosition(400, 400);
    tinted->setColor({0, 0, 0});
    auto rotated = Sprite::createWithSpriteFrameName("red.png");
    rotated->setPosition(500, 700);
    rotated->setRotation(45);
    // Rotated copies take another drawing path: opacity and additive blending there too.
    auto turnedFaded = Sprite::createWithSpriteFrameName("green.png");
    turnedFaded->setPosition(300, 900);
    turnedFaded->setRotation(30);
    turnedFaded->setOpacity(128);
    auto under = Sprite::createWithSpriteFrameName("blue.png");
    under->setPosition(100, 900);
    auto turnedAdded = Sprite::createWithSpriteFrameName("red.png");
    turnedAdded->setPosition(100, 900);
    turnedAdded->setRotation(10);
    turnedAdded->setBlendMode(BlendMode::Additive);
    app.scene()->addChild(turnedFaded.get());
    app.scene()->addChild(under.get());
    app.scene()->addChild(turnedAdded.get());
    app.scene()->addChild(red.get());
    app.scene()->addChild(blue.get(), -1);
    app.scene()->addChild(faded.get());
    app.scene()->addChild(tinted.get());
    app.scene()->addChild(rotated.get());

    auto r = renderRunningScene();
    ASSERT_TRUE(r);
    EXPECT_TRUE(near(at(*r, 100, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(*r, 125, 100), {0, 0, 255, 255}));  // only blue reaches there
    EXPECT_TRUE(near(at(*r, 300, 300), {0, 128, 0, 255}));  // half green over black
    EXPECT_TRUE(near(at(*r, 400, 400), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(*r, 10, 10), {0, 0, 0, 255}));
    // The 45-degree diamond reaches 28 units along the axes, not the corners.
    EXPECT_TRUE(near(at(*r, 500, 725), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(*r, 518, 718), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(*r, 300, 900), {0, 128, 0, 255}));
    EXPECT_TRUE(near(at(*r, 100, 900), {255, 0, 255, 255}));
}

TEST_F(ScreenshotFixture, BarAndRadialProgressShowTheirPart) {
    auto bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("red.png").get());
    bar->setType(ProgressTimerType::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setPosition(100, 500);  // spans x 80..120
    auto radial = ProgressTimer::create(Sprite::createWithSpriteFrameName("blue.png").get());
    radial->setPercentage(25);  // the top-right quarter
    radial->setPosition(300, 500);
    app.scene()->addChild(bar.get());
    app.scene()->addChild(radial.get());
    auto r = renderRunningScene();
    EXPECT_TRUE(near(at(*r, 90, 500), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(*r, 110, 500), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(*r, 310, 510), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(*r, 290, 510), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(*r, 310, 490), {0, 0, 0, 255}));
}

TEST_F(ScreenshotFixture, NineSliceKeepsCornersAndScrollViewClips) {
    auto panel = Scale9Sprite::createWithSpriteFrameName("panel.png");
    panel->setPreferredSize({200, 100});
    panel->setAnchorPoint({0, 0});
    panel->setPosition(100, 800);
    app.scene()->addChild(panel.get());

    auto view = ScrollView::create({100, 100});
    view->setPosition(400, 800);
    auto inside = Sprite::createWithSpriteFrameName("green.png");
    inside->setPosition(50, 110);  // half above the view's top edge at y 900
    view->getContainer()->addChild(inside.get());
    app.scene()->addChild(view.get());

    auto r = renderRunningScene();
    // The panel frame has a white 10-pixel border around a grey centre.
    EXPECT_TRUE(near(at(*r, 105, 805), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(*r, 295, 895), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(*r, 200, 850), {128, 128, 128, 255}));
    EXPECT_TRUE(near(at(*r, 200, 805), {255, 255, 255, 255}));
    // Seen at a fractional place and size, the nine parts still meet without a gap.
    panel->setPosition(100.4f, 800.6f);
    panel->setPreferredSize({200.3f, 100.7f});
    auto shifted = renderRunningScene();
    for (int x = 102; x < 299; ++x) EXPECT_FALSE(near(at(*shifted, x, 805), {0, 0, 0, 255})) << "x " << x;
    for (int y = 803; y < 899; ++y) EXPECT_FALSE(near(at(*shifted, 105, y), {0, 0, 0, 255})) << "y " << y;
    EXPECT_TRUE(near(at(*r, 450, 895), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(*r, 450, 905), {0, 0, 0, 255}));
}

// Counts lit pixels inside a node's box on screen.
int litPixels(const Renderer& r, const Node& n) {
    const Rect box = n.getBoundingBox();
    int lit = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x)
            if (at(r, x, y).g > 128) ++lit;
    return lit;
}

TEST_F(ScreenshotFixture, LabelsDrawEveryScriptAndLineBreaks) {
    const char* texts[] = {"Level", "Cấp độ", "Уровень", "第12关", "レベル", "레벨", "ด่านที่", "स्तर"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto label = Label::create(text, "", 32);
        label->setPosition(320, 568);
        app.scene()->removeAllChildren();
        app.scene()->addChild(label.get());
        EXPECT_GT(label->getContentSize().width, 20);
        auto r = renderRunningScene();
        EXPECT_GT(litPixels(*r, *label), 40);
    }
    auto one = Label::create("A", "", 30), two = Label::create("A\nB", "", 30);
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2 * one->getContentSize().height);
    two->setColor({255, 0, 0});  // drawn red: no green channel lit
    app.scene()->removeAllChildren();
    app.scene()->addChild(two.get());
    two->setPosition(320, 568);
    EXPECT_EQ(litPixels(*renderRunningScene(), *two), 0);
}

// A ring round the glyphs: the label's box grows by it on every side, the
// ring's colour surrounds a fill that keeps its own, all inside the box; and
// the font the labels share is left without a ring for the next plain label.
TEST_F(ScreenshotFixture, ALabelsRingSurroundsItsGlyphsInsideItsBox) {
    struct Extent {
        int left = 10000, right = -1, bottom = 10000, top = -1, pixels = 0;
        void add(int x, int y) {
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
            ++pixels;
        }
    };
    auto isRing = [](Color4B c) { return c.b > 200 && c.r < 60 && c.g < 60; };
    auto isFill = [](Color4B c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto draw = [&](Label& label) {
        label.setPosition(320, 568);
        app.scene()->removeAllChildren();
        app.scene()->addChild(&label);
        return renderRunningScene();
    };
    auto plain = Label::create("Oh!", "", 40);
    const Size plainSize = plain->getContentSize();
    auto plainShot = draw(*plain);
    const int plainLit = litPixels(*plainShot, *plain);

    auto ringed = Label::create("Oh!", "", 40);
    ringed->setOutline(4, {0, 0, 255});
    EXPECT_FLOAT_EQ(ringed->getContentSize().width, plainSize.width + 8);
    EXPECT_FLOAT_EQ(ringed->getContentSize().height, plainSize.height + 8);
    auto shot = draw(*ringed);
    const Rect box = ringed->getBoundingBox();
    Extent ring, fill;
    int outside = 0;
    for (int y = static_cast<int>(box.getMinY()) - 12; y < static_cast<int>(box.getMaxY()) + 12; ++y)
        for (int x = static_cast<int>(box.getMinX()) - 12; x < static_cast<int>(box.getMaxX()) + 12; ++x) {
            const Color4B c = at(*shot, x, y);
            if (!box.containsPoint({x + 0.5f, y + 0.5f})) {
                outside += c.r > 40 || c.g > 40 || c.b > 40;
                continue;
            }
            if (isRing(c)) ring.add(x, y);
            if (isFill(c)) fill.add(x, y);
        }
    EXPECT_EQ(outside, 0) << "drawn outside the label's box";
    ASSERT_GT(fill.pixels, 100);
    ASSERT_GT(ring.pixels, 100);
    const std::pair<int, const char*> reaches[] = {{fill.left - ring.left, "left"},
                                                   {ring.right - fill.right, "right"},
                                                   {fill.bottom - ring.bottom, "bottom"},
                                                   {ring.top - fill.top, "top"}};
    for (const auto& [past, side] : reaches) {
        EXPECT_GE(past, 2) << "the ring reaches past the fill on the " << side;
        EXPECT_LE(past, 6) << "by about its width on the " << side;
    }

    auto after = Label::create("Oh!", "", 40);
    EXPECT_EQ(after->getContentSize(), plainSize);
    EXPECT_EQ(litPixels(*draw(*after), *after), plainLit) << "a plain label after a ringed one draws as before";
}

// Runs of different faces lie side by side ("ดี!" is a Thai run and a Latin
// one): the ring of one never paints over the glyphs of the other.
TEST_F(ScreenshotFixture, ARingNeverCoversTheGlyphsOfTheRunBeside) {
    auto fillPixels = [&](const std::string& text) {
        auto label = Label::create(text, "", 40);
        label->setOutline(10, {0, 0, 255});
        label->setPosition(320, 568);
        app.scene()->removeAllChildren();
        app.scene()->addChild(label.get());
        const auto shot = renderRunningScene();
        const Rect box = label->getBoundingBox();
        int n = 0;
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                const Color4B c = at(*shot, x, y);
                n += c.r > 200 && c.g > 200 && c.b > 200;
            }
        return n;
    };
    for (const auto& [left, right] : {std::pair{"ดี", "!"}, {"है", "!"}, {"요", "!"}, {"12", "关"}}) {
        SCOPED_TRACE(std::string(left) + right);
        const int apart = fillPixels(left) + fillPixels(right);
        const int together = fillPixels(std::string(left) + right);
        EXPECT_GE(together, apart * 99 / 100) << "drawn apart: " << apart;
    }
}

// Glyph pictures wider than their advances, as outlined digits are: the
// drawn box holds every pixel drawn, which reach past the content size.
TEST_F(ScreenshotFixture, ABitmapLabelDrawsInsideItsDrawnBoxPastItsAdvances) {
    atlas.write("wide_font.json", R"({"image": "test_atlas.png", "lineHeight": 40, "glyphs": {
        "g": {"x": 40, "y": 0, "w": 40, "h": 40, "xoffset": -6, "xadvance": 20},
        " ": {"x": 0, "y": 0, "w": 0, "h": 40, "xadvance": 20}}})");
    struct Case {
        const char* text;
        Rect drawn;  // node space
        int lit;     // pixels drawn
    };
    const Case cases[] = {
        {"g", {-6, 0, 40, 40}, 40 * 40},
        {"gg", {-6, 0, 60, 40}, 60 * 40},
        {"g g", {-6, 0, 80, 40}, 80 * 40},
        {"gg\ng", {-6, 0, 60, 80}, 60 * 40 + 40 * 40},  // the short line centred under the long one
        {"gg\r\ng", {-6, 0, 60, 80}, 60 * 40 + 40 * 40},  // a carriage return draws nothing
        {"g\n", {-6, 40, 40, 40}, 40 * 40},  // an empty last line below
        {" ", {}, 0},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = BitmapLabel::create(c.text, "wide_font");
        const Rect drawn = label->getDrawnBox();
        EXPECT_EQ(drawn.origin, c.drawn.origin);
        EXPECT_EQ(drawn.size, c.drawn.size);
        label->setPosition(320, 568);
        app.scene()->removeAllChildren();
        app.scene()->addChild(label.get());
        auto r = renderRunningScene();
        const Rect box = label->getNodeToWorldTransform().applyToRect(drawn);
        int inside = 0, outside = 0;
        for (int y = 468; y < 668; ++y)
            for (int x = 220; x < 420; ++x)
                if (at(*r, x, y).g > 128) ++(box.containsPoint({x + 0.5f, y + 0.5f}) ? inside : outside);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(inside, c.lit);
    }
}

// A label's size: its longest line's advances wide, a line height per line;
// a carriage return is no glyph and no line.
TEST_F(ScreenshotFixture, ABitmapLabelIsAsWideAsItsLongestLineAndAsTallAsItsLines) {
    atlas.write("wide_font.json", R"({"image": "test_atlas.png", "lineHeight": 40, "glyphs": {
        "g": {"x": 40, "y": 0, "w": 40, "h": 40, "xoffset": -6, "xadvance": 20},
        " ": {"x": 0, "y": 0, "w": 0, "h": 40, "xadvance": 20}}})");
    const std::pair<const char*, Size> cases[] = {
        {"g", {20, 40}},        {"g\ngg g", {80, 80}}, {"ggg\ng", {60, 80}},   {"gg\r\ng", {40, 80}},
        {"g\n", {20, 80}},      {"\n\n", {0, 120}},   {"g?g", {40, 40}},       {"", {0, 0}},
    };
    auto label = BitmapLabel::create("", "wide_font");
    for (const auto& [text, size] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(BitmapLabel::create(text, "wide_font")->getContentSize(), size);
        label->setString(text);  // measured again on a change
        EXPECT_EQ(label->getContentSize(), size);
    }
}

TEST_F(ScreenshotFixture, ImagesDecodeOnlyWhenDrawn) {
    auto sprite = Sprite::create("test_atlas.png");
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(160, 40));  // read from the header
    app.scene()->addChild(sprite.get());
    app.stepFrames(5);
    EXPECT_FALSE(sprite->getTexture()->isDecoded());
    renderRunningScene();
    EXPECT_TRUE(sprite->getTexture()->isDecoded());
}

// A stage prepares its atlases while it opens: decoded and copied into the
// live renderer then, drawn the same afterwards.
TEST_F(ScreenshotFixture, PreparedAtlasesAreDecodedAheadAndDrawTheSame) {
    auto red = Sprite::createWithSpriteFrameName("red.png");
    red->setPosition(100, 100);
    app.scene()->addChild(red.get());
    auto renderer = Renderer::createSoftware(640, 1136);
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(red->getTexture()->isDecoded());
    SpriteFrameCache::getInstance().prepareTextures();
    EXPECT_TRUE(red->getTexture()->isDecoded());
    renderer->clear({0, 0, 0, 255});
    app.director().drawScene(*renderer);
    EXPECT_TRUE(near(at(*renderer, 100, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(*renderer, 150, 100), {0, 0, 0, 255}));
}

TEST_F(ScreenshotFixture, WritesAPngOfTheDesignSize) {
    auto red = Sprite::createWithSpriteFrameName("red.png");
    red->setPosition(320, 568);
    app.scene()->addChild(red.get());
    const auto path = std::filesystem::path(atlas.dir()) / "shot.png";
    ASSERT_TRUE(saveScreenshot(path.string()));
    int w = 0, h = 0;
    ASSERT_TRUE(readImageSize(path.string(), w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 1136);
    EXPECT_TRUE(Texture::createFromFile(path.string())->getSurface());
    EXPECT_FALSE(saveScreenshot("/nonexistent-dir/shot.png"));
}

}  // namespace
