#include <gtest/gtest.h>

#include <vector>

#include "engine/control_button.h"
#include "engine/headless_app.h"
#include "engine/scroll_view.h"

using namespace engine;

namespace {

// A 640x400 view at (0, 100) over a 640x2000 container, recording its events.
struct ScrollFixture : ::testing::Test {
    HeadlessApp app;
    RefPtr<ScrollView> view = ScrollView::create({640, 400});
    RefPtr<Layer> content = Layer::create();
    std::vector<int> events;

    ScrollFixture() {
        content->setContentSize({640, 2000});
        view->setContainer(content.get());
        view->setPosition(0, 100);
        view->setEventHandler(ScrollViewEvent::SCROLLED, [this](ScrollView&) { events.push_back(0); });
        view->setEventHandler(ScrollViewEvent::CAME_TO_REST, [this](ScrollView&) { events.push_back(2); });
        app.scene()->addChild(view.get());
    }
    void drag(Vec2 from, Vec2 to, int steps) {
        app.touchDown(from);
        app.step();
        for (int i = 1; i <= steps; ++i) {
            app.touchMove(from + (to - from) * (static_cast<float>(i) / steps));
            app.step();
        }
        app.touchUp(to);
        app.step();
    }
    int count(int code) const { return static_cast<int>(std::count(events.begin(), events.end(), code)); }
};

TEST_F(ScrollFixture, OffsetIsClampedAndAJumpRestsAtOnce) {
    const struct {
        Vec2 asked, got;
    } cases[] = {
        {{0, -500}, {0, -500}},
        {{0, -5000}, {0, -1600}},  // 400 - 2000
        {{0, 300}, {0, 0}},
        {{50, -10}, {0, -10}},  // the container is as wide as the view
    };
    for (const auto& c : cases) {
        events.clear();
        view->setContentOffset(c.asked, false);
        EXPECT_EQ(view->getContentOffset(), c.got);
        EXPECT_EQ(events, (std::vector<int>{0, 2}));
    }
    events.clear();
    view->setContentOffset({0, -10}, false);  // no change: no event
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollFixture, AnimatedOffsetGlidesThenRests) {
    view->setContentOffset({0, -800}, true);
    EXPECT_EQ(view->getContentOffset().y, 0);
    app.advance(0.5f);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -800);
    EXPECT_GE(count(0), 2);
    EXPECT_EQ(events.back(), 2);
    EXPECT_EQ(count(2), 1);
}

TEST_F(ScrollFixture, DragScrollsGlidesAndComesToRestOnce) {
    view->setContentOffset({0, -1000}, false);
    events.clear();
    drag({320, 200}, {320, 400}, 10);  // fast upward drag
    const float afterDrag = view->getContentOffset().y;
    EXPECT_GT(afterDrag, -1000 + 150);
    EXPECT_EQ(count(2), 0);  // still gliding
    app.advance(3);
    EXPECT_GT(view->getContentOffset().y, afterDrag);  // inertia carried it on
    EXPECT_EQ(count(2), 1);
    EXPECT_EQ(events.back(), 2);
    EXPECT_FALSE(view->isMoving());
}

TEST_F(ScrollFixture, TouchOutsideTheViewportIsIgnored) {
    view->setContentOffset({0, -1000}, false);
    events.clear();
    drag({320, 600}, {320, 900}, 10);  // above the view (it ends at y 500)
    app.advance(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(view->getContentOffset().y, -1000);
}

TEST_F(ScrollFixture, ButtonsInsideGetTapsButNotDragsAndAreClipped) {
    int taps = 0;
    auto button = ControlButton::create();
    button->setPreferredSize({200, 100});
    button->addHandlerForControlEvents(ControlEvent::TOUCH_UP_INSIDE, [&](Node*, int) { ++taps; });
    button->setPosition(320, 150);  // in the container: on screen at y 250 with offset 0
    content->addChild(button.get());

    app.tap({320, 250});
    EXPECT_EQ(taps, 1);
    drag({320, 250}, {320, 245}, 2);  // under the threshold: still a tap
    EXPECT_EQ(taps, 2);
    // A drag that starts on the button scrolls and does not tap.
    view->setContentOffset({0, -100}, false);  // button now at y 150 on screen
    drag({320, 150}, {320, 230}, 8);
    EXPECT_EQ(taps, 2);
    EXPECT_GT(view->getContentOffset().y, -100);
    app.advance(2);

    // Scrolled so the button sits below the viewport's bottom edge (y 100):
    // its part outside the view takes no touch.
    view->setContentOffset({0, -150}, false);  // button spans y 50..150 on screen
    app.tap({320, 60});
    EXPECT_EQ(taps, 2);
    app.tap({320, 140});
    EXPECT_EQ(taps, 3);
}

}  // namespace
