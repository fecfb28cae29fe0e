#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

#include "engine/bitmap_label.h"
#include "engine/headless_app.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/renderer.h"
#include "engine/scale9_sprite.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "support/media_fixtures.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 568;

// A node keeps the signing of each copy it draws and a signature pass takes
// it again while the copy's inputs stay the same. After any change, the
// pass must give what a renderer that never saw the scene gives, and the
// picture redrawn from it must equal the scene drawn whole.
struct KeptScene {
    media_test::TestAtlas atlas;  // "red.png", "green.png", "blue.png" 40x40, "panel.png" 30x30
    HeadlessApp app;
    RefPtr<Sprite> backdrop = Sprite::create("gamestart.jpg");
    RefPtr<Node> group = Node::create();  // a parent whose own changes reach its children's copies
    RefPtr<Sprite> red = Sprite::createWithSpriteFrameName("red.png");
    RefPtr<Sprite> green = Sprite::createWithSpriteFrameName("green.png");
    RefPtr<Scale9Sprite> panel = Scale9Sprite::createWithSpriteFrameName("panel.png");
    RefPtr<Label> label = Label::create("12", "", 30);
    RefPtr<BitmapLabel> digits = BitmapLabel::create("123", "Fruit_shu_Font");
    RefPtr<ProgressTimer> bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("blue.png").get());
    RefPtr<ScrollView> view = ScrollView::create({100, 100});
    RefPtr<Sprite> clipped = Sprite::createWithSpriteFrameName("green.png");
    // An opaque picture over a sprite: the sprite's copy is no part of the picture.
    RefPtr<Sprite> under = Sprite::createWithSpriteFrameName("blue.png");
    RefPtr<Sprite> cover = Sprite::create("gamestart.jpg");
    std::unique_ptr<Renderer> kept = Renderer::createSoftware(kWidth, kHeight);
    bool replay = false;  // the picture draws the signed calls again, as a window does

    KeptScene() {
        backdrop->setPosition(320, 568);
        group->setPosition(40, 60);
        red->setPosition(100.3f, 200.6f);
        green->setPosition(120, 210);  // over red
        green->setOpacity(160);
        panel->setContentSize({90, 60});
        panel->setPosition(300, 400);
        label->setPosition(200, 900);
        digits->setPosition(400, 700);
        bar->setType(ProgressTimerType::Bar);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(40);
        bar->setPosition(500, 500);
        view->setPosition(400, 800);
        clipped->setPosition(50, 110);  // half above the view's top edge
        view->getContainer()->addChild(clipped.get());
        view->getContainer()->setContentSize({100, 300});  // taller than the view: resized, it stays put
        view->updateInset();
        for (Node* n : std::initializer_list<Node*>{red.get(), green.get(), panel.get(), label.get(), digits.get(),
                                                    bar.get(), view.get()})
            group->addChild(n);
        app.scene()->addChild(backdrop.get());
        app.scene()->addChild(group.get());
        under->setPosition(560, 200);
        cover->setScale(0.25f);
        cover->setPosition(560, 200);
        app.scene()->addChild(under.get());
        app.scene()->addChild(cover.get());
    }

    std::uint64_t sign(Renderer& r) { return app.director().signScene(r); }
    // A window's frame: the signature pass, then the picture of what changed.
    std::uint64_t frame() { return media_test::drawWindowFrame(app.director(), *kept, false, replay).signature; }
    // The signature `r` gives for the scene as it is when it takes no kept copy.
    std::uint64_t signedAnew(Renderer& r) {
        Renderer::setKeptCopies(Renderer::KeptCopies::Ignored);
        const std::uint64_t signature = sign(r);
        Renderer::setKeptCopies(Renderer::KeptCopies::Taken);
        return signature;
    }
    // The kept renderer's frame gives the signature and the picture of a
    // renderer that never saw the scene and takes no kept copy.
    bool frameIsAsIfAnew() {
        const std::uint64_t signature = frame();
        auto fresh = Renderer::createSoftware(kWidth, kHeight);
        if (signedAnew(*fresh) != signature) return false;
        fresh->clear({0, 0, 0, 255});
        app.director().drawScene(*fresh);
        return kept->pictureHash() == fresh->pictureHash();
    }
};

// The check would stop the process at a stale copy before a test could see
// it; off here, so that the kept copies themselves are what is tested.
struct KeptCopies : ::testing::Test {
    const Renderer::KeptCopies before = Renderer::keptCopies();
    KeptCopies() { Renderer::setKeptCopies(Renderer::KeptCopies::Taken); }
    ~KeptCopies() override { Renderer::setKeptCopies(before); }
};

TEST_F(KeptCopies, AChangeAfterAReuseGivesTheNewRecordForEveryKindOfSetter) {
    struct Change {
        const char* what;
        std::function<void(KeptScene&)> apply;
    };
    const Change changes[] = {
        {"position", [](KeptScene& s) { s.red->setPosition(104.7f, 197.2f); }},
        {"position x", [](KeptScene& s) { s.red->setPositionX(90); }},
        {"scale", [](KeptScene& s) { s.red->setScale(1.3f); }},
        {"scale y", [](KeptScene& s) { s.panel->setScaleY(0.8f); }},
        {"rotation", [](KeptScene& s) { s.red->setRotation(30); }},
        {"anchor", [](KeptScene& s) { s.red->setAnchorPoint({0, 0}); }},
        {"content size", [](KeptScene& s) { s.red->setContentSize({20, 50}); }},
        {"hidden", [](KeptScene& s) { s.green->setVisible(false); }},
        {"opacity", [](KeptScene& s) { s.green->setOpacity(40); }},
        {"colour", [](KeptScene& s) { s.green->setColor({255, 120, 0}); }},
        {"sprite frame", [](KeptScene& s) { s.red->setSpriteFrame("blue.png"); }},
        {"flipped x", [](KeptScene& s) { s.red->setFlippedX(true); }},
        {"flipped y", [](KeptScene& s) { s.red->setFlippedY(true); }},
        {"blend", [](KeptScene& s) { s.green->setBlendMode(BlendMode::Additive); }},
        {"z order", [](KeptScene& s) { s.red->setLocalZOrder(5); }},
        {"label text", [](KeptScene& s) { s.label->setString("1234"); }},
        {"label font size", [](KeptScene& s) { s.label->setFontSize(40); }},
        {"bitmap label text", [](KeptScene& s) { s.digits->setString("1723"); }},
        {"bitmap label alignment", [](KeptScene& s) {
             s.digits->setString("1\n234");
             s.app.step();
             s.frame();
             s.digits->setHorizontalAlignment(TextHAlignment::Left);
         }},
        {"scale-9 insets", [](KeptScene& s) { s.panel->setCapInsets({4, 4, 4, 4}); }},
        {"scale-9 size", [](KeptScene& s) { s.panel->setContentSize({120, 40}); }},
        {"scale-9 frame", [](KeptScene& s) { s.panel->setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName("red.png")); }},
        {"progress", [](KeptScene& s) { s.bar->setPercentage(75); }},
        {"parent moved", [](KeptScene& s) { s.group->setPosition(43, 58); }},
        {"parent scaled", [](KeptScene& s) { s.group->setScale(0.9f); }},
        {"parent turned", [](KeptScene& s) { s.group->setRotation(-10); }},
        {"parent faded", [](KeptScene& s) { s.group->setOpacity(128); }},
        {"parent hidden", [](KeptScene& s) { s.group->setVisible(false); }},
        {"scrolled in its clip", [](KeptScene& s) { s.view->setContentOffset({0, -30}); }},
        {"clip moved", [](KeptScene& s) { s.view->setPosition(380, 790); }},
        {"clip resized", [](KeptScene& s) { s.view->setViewSize({100, 120}); }},
        {"cover moved off", [](KeptScene& s) { s.cover->setPositionX(300); }},
        {"moved and back within a frame", [](KeptScene& s) {
             s.red->setPosition(10, 10);
             s.red->setPosition(100.3f, 200.6f);
         }},
        {"pixels let go and taken again", [](KeptScene& s) {
             // Signed without them, the backdrop and the cover hide nothing; drawn, they are back.
             s.backdrop->getTexture()->releasePixels();
             s.app.step();
             s.frame();
         }},
    };
    for (const Change& c : changes)
        for (const bool replay : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(replay ? "the signed calls drawn again" : "the scene walked again");
            KeptScene s;
            ASSERT_TRUE(s.kept);
            s.replay = replay;
            s.frame();
            s.app.step();
            s.frame();  // every copy kept from the frame before
            c.apply(s);
            s.app.step();
            EXPECT_TRUE(s.frameIsAsIfAnew());
            // Kept again from the changed frame.
            s.app.step();
            EXPECT_TRUE(s.frameIsAsIfAnew());
        }
}

// Another renderer's view or target gives other pixels and covers: it takes
// none of the copies kept for this one, nor this one any of its.
TEST_F(KeptCopies, ARendererTakesNoCopyKeptForAnother) {
    media_test::DeviceRenderer window(kWidth, kHeight);  // of the same size: a window's renderer knows no opaque covers
    ASSERT_TRUE(window.renderer());
    auto smaller = Renderer::createSoftware(kWidth / 2, kHeight / 2);
    const std::pair<const char*, Renderer*> others[] = {{"a window's renderer of the same size", window.renderer()},
                                                        {"a smaller memory target", smaller.get()}};
    for (const auto& [what, other] : others) {
        SCOPED_TRACE(what);
        KeptScene s;
        ASSERT_TRUE(s.kept);
        s.frame();
        s.app.step();
        s.frame();
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(s.sign(*other), s.signedAnew(*other));
            EXPECT_TRUE(s.frameIsAsIfAnew());
        }
    }
}

TEST_F(KeptCopies, AStillSceneSignsTheSameFrameAfterFrame) {
    KeptScene s;
    ASSERT_TRUE(s.kept);
    s.frame();
    s.app.step();
    const std::uint64_t first = s.frame();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        s.app.step();
        EXPECT_TRUE(s.frameIsAsIfAnew());
        EXPECT_EQ(s.signedAnew(*s.kept), first);
    }
}

}  // namespace
