#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/headless_app.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/renderer.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "support/media_fixtures.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 568;

// A picture redrawn only where it changed must equal the same picture drawn
// whole: the kept pixels, the clip to the changed part and the skipped draws
// all have to agree.
struct PartialScene {
    media_test::TestAtlas atlas;  // "red.png", "green.png", "blue.png" 40x40
    HeadlessApp app;
    RefPtr<Sprite> backdrop = Sprite::create("gamestart.jpg");
    RefPtr<Sprite> red = Sprite::createWithSpriteFrameName("red.png");
    RefPtr<Sprite> green = Sprite::createWithSpriteFrameName("green.png");
    RefPtr<Sprite> blue = Sprite::createWithSpriteFrameName("blue.png");
    RefPtr<Label> label = Label::create("12", "", 30);
    RefPtr<ScrollView> view = ScrollView::create({100, 100});
    RefPtr<Sprite> clipped = Sprite::createWithSpriteFrameName("green.png");
    RefPtr<ProgressTimer> radial = ProgressTimer::create(Sprite::createWithSpriteFrameName("blue.png").get());
    std::unique_ptr<Renderer> kept = Renderer::createSoftware(kWidth, kHeight);
    bool replay = false;  // the picture draws the signature pass's calls again instead of walking the scene

    PartialScene() {
        backdrop->setPosition(320, 568);
        red->setPosition(100.3f, 200.6f);
        green->setPosition(120, 210);  // over red
        green->setOpacity(160);
        blue->setPosition(400, 300);
        blue->setRotation(20);
        label->setPosition(200, 1000);
        view->setPosition(400, 800);
        clipped->setPosition(50, 110);  // half above the view's top edge
        view->getContainer()->addChild(clipped.get());
        radial->setPercentage(40);
        radial->setPosition(500, 500);
        for (Node* n : std::initializer_list<Node*>{backdrop.get(), red.get(), green.get(), blue.get(), label.get(),
                                                    view.get(), radial.get()})
            app.scene()->addChild(n);
    }

    // The window's way: a signature pass, then the picture.
    Rect drawKept(bool whole = false) { return media_test::drawWindowFrame(app.director(), *kept, whole, replay).area; }

    std::unique_ptr<Renderer> drawFresh() {
        auto fresh = Renderer::createSoftware(kWidth, kHeight);
        fresh->clear({0, 0, 0, 255});
        app.director().drawScene(*fresh);
        return fresh;
    }

    int differingPixels() {
        auto fresh = drawFresh();
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color4B a = kept->readPixel(x, y), b = fresh->readPixel(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
            }
        return differing;
    }
};

double share(const Rect& area) { return area.size.width * area.size.height / (kWidth * kHeight); }

TEST(PartialRedraw, EqualsTheWholePictureAfterEveryKindOfChange) {
    struct Change {
        const char* what;
        std::function<void(PartialScene&)> apply;
        double mostRedrawn;  // share of the target the redraw may take
    };
    const Change changes[] = {
        {"moved under another", [](PartialScene& s) { s.red->setPosition(104.7f, 197.2f); }, 0.05},
        {"faded", [](PartialScene& s) { s.green->setOpacity(40); }, 0.05},
        {"turned", [](PartialScene& s) { s.blue->setRotation(55); }, 0.05},
        {"hidden", [](PartialScene& s) { s.red->setVisible(false); }, 0.05},
        {"raised above", [](PartialScene& s) { s.red->setLocalZOrder(5); }, 1.0},
        {"added", [](PartialScene& s) {
             auto extra = Sprite::createWithSpriteFrameName("red.png");
             extra->setPosition(300, 700);
             s.app.scene()->addChild(extra.get());
         }, 0.05},
        {"removed", [](PartialScene& s) { s.blue->removeFromParent(); }, 0.05},
        {"new text", [](PartialScene& s) { s.label->setString("1234"); }, 0.1},
        {"scrolled in its clip", [](PartialScene& s) { s.view->setContentOffset({0, -30}); }, 0.05},
        {"clip moved", [](PartialScene& s) { s.view->setPosition(380, 790); }, 0.1},
        {"progress", [](PartialScene& s) { s.radial->setPercentage(70); }, 0.05},
        {"backdrop moved", [](PartialScene& s) { s.backdrop->setPosition(322, 568); }, 1.0},
    };
    for (const Change& c : changes)
        for (const bool replay : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(replay ? "the signed calls drawn again" : "the scene walked again");
            PartialScene s;
            ASSERT_TRUE(s.kept);
            s.replay = replay;
            s.drawKept();
            c.apply(s);
            s.app.step();
            const Rect area = s.drawKept();
            EXPECT_GT(share(area), 0.0);
            EXPECT_LE(share(area), c.mostRedrawn);
            EXPECT_EQ(s.differingPixels(), 0);
            // And once more from that picture, back where it was seen before.
            s.app.step();
            s.drawKept();
            EXPECT_EQ(s.differingPixels(), 0);
        }
}

// Changes far apart are redrawn each in a part of its own, not in one
// rectangle from one to the other: a few sparkles on each side of the
// screen, some of them born and some gone, cost their own pixels. The parts
// never overlap, so a draw across several (the backdrop, the half-clear
// green over red) blends into each pixel once.
TEST(PartialRedraw, FarApartChangesRedrawOnlyTheirOwnParts) {
    PartialScene s;
    std::vector<RefPtr<Sprite>> sparkles;
    for (Vec2 at : {Vec2{20, 100}, Vec2{20, 600}, Vec2{620, 300}, Vec2{620, 1100}}) {
        auto sparkle = Sprite::createWithSpriteFrameName("green.png");
        sparkle->setPosition(at);
        sparkle->setOpacity(128);
        s.app.scene()->addChild(sparkle.get());
        sparkles.push_back(sparkle);
    }
    s.drawKept();
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        for (auto& sparkle : sparkles) sparkle->setPosition(sparkle->getPosition() + Vec2{0, 3});
        if (frame % 2) {
            auto born = Sprite::createWithSpriteFrameName("red.png");
            born->setPosition(30, 900);
            s.app.scene()->addChild(born.get());
        } else {
            sparkles.front()->removeFromParent();
            sparkles.erase(sparkles.begin());
        }
        s.green->setPosition(s.green->getPosition() + Vec2{1, 0});  // over red, in the middle
        s.app.step();
        s.drawKept();
        const auto& parts = s.kept->pictureParts();
        EXPECT_GE(parts.size(), 3u);
        double redrawn = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            redrawn += share(parts[i]);
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const Rect& a = parts[i];
                const Rect& b = parts[j];
                const bool apart = a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() ||
                                   a.getMaxY() <= b.getMinY() || b.getMaxY() <= a.getMinY();
                EXPECT_TRUE(apart) << "parts " << i << " and " << j << " overlap";
            }
        }
        EXPECT_LT(redrawn, 0.08);
        EXPECT_EQ(s.differingPixels(), 0);
    }
}

// A GPU window keeps its picture in a texture and redraws the parts through
// SDL's clip; SDL's own software renderer stands in for the device here.
TEST(PartialRedraw, ADeviceRendererRedrawsFarApartPartsAsItDrawsTheWhole) {
    PartialScene s;
    auto left = Sprite::createWithSpriteFrameName("green.png");
    auto right = Sprite::createWithSpriteFrameName("blue.png");
    left->setPosition(20, 100);
    right->setPosition(620, 1000);
    right->setOpacity(120);
    s.app.scene()->addChild(left.get());
    s.app.scene()->addChild(right.get());
    media_test::DeviceRenderer kept(kWidth, kHeight);
    ASSERT_TRUE(kept.renderer());
    auto picture = [&](Renderer& r, bool partial) {
        if (partial) {
            media_test::drawWindowFrame(s.app.director(), r, false, true);
            return;
        }
        r.beginPicture(true);
        r.clear({0, 0, 0, 255});
        s.app.director().drawScene(r);
        r.present();
    };
    picture(*kept.renderer(), true);
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        left->setPosition(left->getPosition() + Vec2{0, 4});
        right->setRotation(static_cast<float>(frame * 10));
        if (frame == 2) s.blue->removeFromParent();
        s.app.step();
        picture(*kept.renderer(), true);
        EXPECT_GE(kept.renderer()->pictureParts().size(), 2u);
        media_test::DeviceRenderer fresh(kWidth, kHeight);
        picture(*fresh.renderer(), false);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += kept.at(x, y) != fresh.at(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// What changes under an opaque picture drawn later (a result panel over
// the board) is not seen: no part is redrawn for it. Anything the cover
// does not hide whole still is, and the picture stays the same as drawn whole.
TEST(PartialRedraw, ChangesUnderAnOpaquePictureRedrawOnlyWhatShows) {
    struct Case {
        const char* what;
        std::function<void(Sprite& cover)> setUp;
        std::function<void(PartialScene&, Sprite& cover)> change;
        bool redrawn;
    };
    auto moveRed = [](PartialScene& s, Sprite&) { s.red->setPosition(s.red->getPosition() + Vec2{3, 2}); };
    const Case cases[] = {
        {"moved under it", [](Sprite&) {}, moveRed, false},
        {"turned under it", [](Sprite&) {}, [](PartialScene& s, Sprite&) { s.blue->setRotation(50); }, false},
        {"gone from under it", [](Sprite&) {}, [](PartialScene& s, Sprite&) { s.red->removeFromParent(); }, false},
        {"under a see-through one", [](Sprite& c) { c.setOpacity(250); }, moveRed, true},
        {"under a turned one", [](Sprite& c) { c.setRotation(1); }, moveRed, true},
        {"sticking out", [](Sprite&) {}, [](PartialScene& s, Sprite&) { s.red->setPosition(30, 200); }, true},
        {"the cover moved away", [](Sprite&) {}, [](PartialScene&, Sprite& c) { c.setPosition(500, 900); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartialScene s;
        s.blue->setPosition(140, 250);
        auto cover = Sprite::create("gamestart.jpg");  // opaque
        cover->setScale(0.25f);
        cover->setPosition(120, 220);
        c.setUp(*cover);
        s.app.scene()->addChild(cover.get(), 10);
        s.drawKept(true);
        s.drawKept();  // the decoded pixels tell the cover
        c.change(s, *cover);
        s.app.step();
        const Rect area = s.drawKept();
        if (c.redrawn) EXPECT_GT(share(area), 0.0);
        else EXPECT_EQ(share(area), 0.0);
        EXPECT_EQ(s.differingPixels(), 0);
    }
}

// Draws that come back the same frame after frame under a moving part (the
// board under the sparkles of a border) are kept as a picture once and
// copied under the part instead of being drawn again; a change among them
// lets that picture go. Every frame equals the picture drawn whole.
TEST(PartialRedraw, SteadyDrawsUnderAMovingPartAreCopiedNotDrawnAgain) {
    PartialScene s;
    auto sparkle = Sprite::createWithSpriteFrameName("red.png");
    sparkle->setPosition(300, 600);  // over the backdrop only
    s.app.scene()->addChild(sparkle.get(), 10);
    s.drawKept();
    auto drawsOfAFrame = [&](int frame) {
        sparkle->setPosition(300 + static_cast<float>(frame % 7), 600);
        s.app.step();
        const std::uint64_t before = s.kept->getDrawCount();
        s.drawKept();
        return s.kept->getDrawCount() - before;
    };
    EXPECT_EQ(drawsOfAFrame(1), 2u) << "the backdrop and the sparkle";
    for (int frame = 2; frame < 40; ++frame) drawsOfAFrame(frame);
    EXPECT_EQ(drawsOfAFrame(40), 1u) << "the backdrop is copied";
    EXPECT_EQ(s.differingPixels(), 0);

    s.backdrop->setPosition(321, 568);  // under the sparkle, changed: drawn again
    s.app.step();
    s.drawKept();
    EXPECT_EQ(s.differingPixels(), 0);
    EXPECT_EQ(drawsOfAFrame(41), 2u);
    EXPECT_EQ(s.differingPixels(), 0);
    for (int frame = 42; frame < 80; ++frame) drawsOfAFrame(frame);
    EXPECT_EQ(drawsOfAFrame(80), 1u) << "kept anew";
    EXPECT_EQ(s.differingPixels(), 0);
}

// Draws an opaque picture paints over whole are not made again, except
// while the steady first draws are being kept as the picture under the
// parts: the cover may go later, and what lay under it must show then.
TEST(PartialRedraw, DrawsUnderAnOpaquePictureAreSkippedButKeptInThePictureUnderTheParts) {
    PartialScene s;
    s.replay = true;
    auto cover = Sprite::create("gamestart.jpg");  // opaque, over red and green
    cover->setScale(0.25f);
    cover->setPosition(120, 220);
    auto sparkle = Sprite::createWithSpriteFrameName("blue.png");  // the part that moves, between them
    s.app.scene()->addChild(sparkle.get(), 9);
    s.app.scene()->addChild(cover.get(), 10);
    auto drawsOfAWholeFrame = [&] {
        const std::uint64_t before = s.kept->getDrawCount();
        s.drawKept(true);
        return s.kept->getDrawCount() - before;
    };
    s.drawKept(true);  // the decoded pixels tell the cover
    const std::uint64_t covered = drawsOfAWholeFrame();
    cover->setOpacity(254);
    s.app.step();
    EXPECT_EQ(drawsOfAWholeFrame(), covered + 2) << "red and green show through a see-through cover";
    cover->setOpacity(255);
    for (int frame = 0; frame < 40; ++frame) {
        sparkle->setPosition(300 + static_cast<float>(frame % 7), 700);
        s.app.step();
        s.drawKept();
    }
    ASSERT_EQ(s.differingPixels(), 0);
    cover->setVisible(false);
    s.app.step();
    s.drawKept();
    EXPECT_EQ(s.differingPixels(), 0) << "red and green come from the picture kept under the parts";
}

TEST(PartialRedraw, AStillSceneRedrawsNothingAndAnUnknownTargetIsRedrawnWhole) {
    struct Case {
        const char* what;
        std::function<void(PartialScene&)> between;  // after the first picture
        bool whole;
    };
    const Case cases[] = {
        {"nothing", [](PartialScene&) {}, false},
        {"drawn over outside a picture", [](PartialScene& s) {
             s.kept->clear({255, 0, 0, 255});
         }, true},
        {"picture without a signature pass", [](PartialScene& s) {
             s.kept->beginPicture(false);
             s.kept->clear({0, 0, 255, 255});
             s.kept->present();
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartialScene s;
        s.drawKept();
        c.between(s);
        const Rect area = s.drawKept();
        if (c.whole) EXPECT_EQ(share(area), 1.0);
        else EXPECT_EQ(share(area), 0.0);
        EXPECT_EQ(s.differingPixels(), 0);
    }
    PartialScene s;
    s.drawKept();
    EXPECT_EQ(share(s.drawKept(true)), 1.0);  // asked whole, drawn whole
}

}  // namespace

// A part that reaches under an opaque picture drawn later is redrawn there
// from that picture on; a picture with a soft rim hides only its opaque
// middle, at any stretch or mirroring. A sparkle moving across the rim must
// leave no trace of where it was, under the rim or beside it.
TEST(PartialRedraw, APartUnderAnOpaquePictureIsRedrawnFromItOn) {
    struct Case {
        const char* what;
        Vec2 scale;
    };
    const Case cases[] = {
        {"as it is", {1, 1}},
        {"stretched wide", {2.3f, 1}},
        {"squeezed", {0.7f, 1.6f}},
        {"mirrored", {-1.4f, 1}},
        {"upside down", {1, -1.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartialScene s;
        s.replay = true;
        media_test::Image rim(100, 100, {200, 40, 40, 120});  // a see-through rim round an opaque middle
        rim.fill(7, 5, 86, 88, {30, 90, 200, 255});
        ASSERT_TRUE(media_test::writePng(s.atlas.file("rim.png"), rim));
        auto panel = Sprite::create("rim.png");
        panel->setScale(3 * c.scale.x, 3 * c.scale.y);  // big enough to be looked at as a cover
        panel->setPosition(320, 560);
        auto sparkle = Sprite::createWithSpriteFrameName("green.png");
        sparkle->setOpacity(200);
        s.app.scene()->addChild(sparkle.get(), 9);
        s.app.scene()->addChild(panel.get(), 10);
        auto over = Sprite::createWithSpriteFrameName("blue.png");  // see-through, over the panel
        over->setOpacity(90);
        over->setPosition(330, 560);
        s.app.scene()->addChild(over.get(), 11);
        const Rect box = panel->getBoundingBox();
        for (int frame = 0; frame < 14; ++frame) {
            SCOPED_TRACE(frame);
            // In from the left edge, then down across the top edge.
            const float t = static_cast<float>(frame % 7) * 9.f;
            sparkle->setPosition(frame < 7 ? Vec2{box.getMinX() - 30 + t, 560} : Vec2{320, box.getMaxY() + 30 - t});
            sparkle->setRotation(static_cast<float>(frame * 13));
            s.app.step();
            s.drawKept(frame == 0);
            ASSERT_EQ(s.differingPixels(), 0);
        }
    }
}

// A draw that reaches a changed part only by its last few rows or columns
// is still made there: a redraw in several parts looks for the parts a draw
// meets by the rows it spans, and must not miss one at its edge.
TEST(PartialRedraw, ADrawReachingAPartByItsEdgeIsDrawnThere) {
    struct Case {
        const char* what;
        Vec2 at;  // of a see-through square over the sparkle, 2 pixels into its part
    };
    const Case cases[] = {
        {"from above", {300, 636}},
        {"from below", {300, 564}},
        {"from the left", {264, 600}},
        {"from the right", {336, 600}},
    };
    for (const Case& c : cases)
        for (const bool replay : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(replay ? "the signed calls drawn again" : "the scene walked again");
            PartialScene s;
            s.replay = replay;
            auto sparkle = Sprite::createWithSpriteFrameName("green.png");
            auto far = Sprite::createWithSpriteFrameName("green.png");  // a second part, far away
            far->setPosition(60, 100);
            auto over = Sprite::createWithSpriteFrameName("red.png");
            over->setOpacity(150);
            over->setPosition(c.at);
            s.app.scene()->addChild(sparkle.get(), 9);
            s.app.scene()->addChild(far.get(), 9);
            s.app.scene()->addChild(over.get(), 10);
            s.drawKept(true);
            for (int frame = 0; frame < 4; ++frame) {
                SCOPED_TRACE(frame);
                sparkle->setPosition(300 + static_cast<float>(frame % 2), 600 + static_cast<float>(frame % 3));
                far->setPosition(60 + static_cast<float>(frame), 100);
                s.app.step();
                s.drawKept();
                ASSERT_GE(s.kept->pictureParts().size(), 2u);
                ASSERT_EQ(s.differingPixels(), 0);
            }
        }
}
