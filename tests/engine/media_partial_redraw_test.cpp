#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
    Rect drawKept(bool whole = false) {
        kept->beginSignature();
        app.director().drawScene(*kept);
        kept->endSignature();
        const Rect area = kept->beginPicture(whole);
        kept->clear({0, 0, 0, 255});
        app.director().drawScene(*kept);
        kept->present();
        return area;
    }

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
         }, 1.0},
        {"removed", [](PartialScene& s) { s.blue->removeFromParent(); }, 1.0},
        {"new text", [](PartialScene& s) { s.label->setString("1234"); }, 0.1},
        {"scrolled in its clip", [](PartialScene& s) { s.view->setContentOffset({0, -30}); }, 0.05},
        {"clip moved", [](PartialScene& s) { s.view->setPosition(380, 790); }, 0.1},
        {"progress", [](PartialScene& s) { s.radial->setPercentage(70); }, 0.05},
        {"backdrop moved", [](PartialScene& s) { s.backdrop->setPosition(322, 568); }, 1.0},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        PartialScene s;
        ASSERT_TRUE(s.kept);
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
