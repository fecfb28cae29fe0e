/*
 * Sends simulated touches through a headless app to buttons and to full-screen shields that
 * compete for them. The touch dispatcher serves lower priority numbers first, and a handler that
 * claims a touch with swallowing on keeps it from those behind. Tap and claim counters show who
 * received a touch, and they run on through a test, so later expectations are totals. The
 * remaining tests cover a button's lifetime, inside its own handler and across two directors, and
 * its look in different states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control_button.h"
#include "engine/headless_app.h"
#include "engine/scroll_view.h"

using namespace engine;

namespace {

// A 100x50 button centred at `at`, counting its touch-up-inside events.
struct CountedButton {
    RefPtr<ControlButton> button = ControlButton::create();
    int taps = 0;
    explicit CountedButton(Node* parent, Vec2 at) {
        button->setPreferredSize({100, 50});
        button->setPosition(at);
        // The handler holds a pointer to this object, so a CountedButton must not be copied or
        // moved, and must outlive any touch sent to its button.
        button->addHandlerForControlEvents(ControlEvent::TOUCH_UP_INSIDE, [this](Node*, int) { ++taps; });
        parent->addChild(button.get());
    }
};

// A full-screen swallowing layer at a priority, counting the touches it took.
struct Shield {
    RefPtr<Layer> layer = Layer::create();
    int claimed = 0;
    Shield(Node* parent, int priority) {
        parent->addChild(layer.get());
        TouchCallbacks cb;
        // Returning true claims the touch. The count therefore grows just for touches that no
        // handler ahead of the shield has swallowed.
        cb.onBegan = [this](const Touch&) { ++claimed; return true; };
        Director::getInstance().getTouchDispatcher().addHandler(layer.get(), priority, true, cb);
    }
};

TEST(MediaButton, TapInsideFiresOnceOutsideNever) {
    HeadlessApp app;
    CountedButton b(app.scene(), {200, 200});
    app.tap({200, 200});
    app.tap({249, 224});  // on the edge
    app.tap({300, 200});
    // The button spans x 150 to 250 and y 175 to 225. The tap at (249, 224) is one unit inside
    // both edges and counts, while x 300 is outside, so two of the three taps fire.
    EXPECT_EQ(b.taps, 2);
    // Pressed inside, released outside: no tap.
    app.touchDown({200, 200});
    app.step();
    app.touchMove({400, 400});
    app.step();
    app.touchUp({400, 400});
    app.step();
    EXPECT_EQ(b.taps, 2);
}

TEST(MediaButton, DisabledOrHiddenTakesNoTouchAndLetsItThrough) {
    HeadlessApp app;
    Shield below(app.scene(), 5);  // served after the button
    CountedButton b(app.scene(), {200, 200});
    // A disabled button must not claim the touch at all. If it swallowed the tap without firing,
    // the shield's count would stay at 0.
    b.button->setEnabled(false);
    app.tap({200, 200});
    EXPECT_EQ(b.taps, 0);
    EXPECT_EQ(below.claimed, 1);
    EXPECT_EQ(b.button->getState(), ControlState::Disabled);

    b.button->setEnabled(true);
    b.button->setVisible(false);
    app.tap({200, 200});
    EXPECT_EQ(b.taps, 0);
    EXPECT_EQ(below.claimed, 2);

    b.button->setVisible(true);
    app.tap({200, 200});
    EXPECT_EQ(b.taps, 1);
    EXPECT_EQ(below.claimed, 2);  // the button swallowed it
}

TEST(MediaButton, PriorityAgainstShields) {
    const struct {
        int shield;
        int button;  // INT32_MIN: left at its default
        bool buttonWins;
    } cases[] = {
        {-10, INT32_MIN, false},  // default 0 is served after every shield
        {-10, -11, true},         // raised above the dialog's shield
        {-11, -11, false},        // equal priority: the later registration (the shield) first
        {-20, -11, false},
        {-7, -11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shield " << c.shield << " button " << c.button);
        HeadlessApp app;
        // Made before the shield, so the shield is the later registration when priorities are
        // equal.
        CountedButton b(app.scene(), {200, 200});
        EXPECT_EQ(b.button->getTouchPriority(), 0);
        Shield shield(app.scene(), c.shield);
        // Runs after the shield has registered, yet the shield still wins at -11 against -11.
        // Changing the priority therefore must not count as a new registration.
        if (c.button != INT32_MIN) b.button->setTouchPriority(c.button);
        app.tap({200, 200});
        // One of the two takes the tap, not both. With shield -10 and button -11 the button is
        // served first and swallows it, leaving the shield at 0.
        EXPECT_EQ(b.taps, c.buttonWins ? 1 : 0);
        EXPECT_EQ(shield.claimed, c.buttonWins ? 0 : 1);
    }
}

TEST(MediaButton, HandlerThatRemovesItsButtonIsSafe) {
    HeadlessApp app;
    int taps = 0;
    {
        // The inner scope drops the test's own reference before the tap. That leaves the scene
        // holding the button, so the removal inside the handler may release it while its event is
        // still being delivered.
        auto button = ControlButton::create();
        button->setPreferredSize({100, 50});
        button->setPosition(200, 200);
        button->addHandlerForControlEvents(ControlEvent::TOUCH_UP_INSIDE, [&](Node* sender, int) {
            sender->removeFromParent(true);
            // Comes after the removal on purpose: it reads the handler's own capture, so the
            // handler has to stay alive until it returns, even with its button gone from the
            // scene.
            ++taps;
        });
        app.scene()->addChild(button.get());
    }
    app.tap({200, 200});
    app.tap({200, 200});
    EXPECT_EQ(taps, 1);
}

TEST(MediaButton, HeldButtonWorksAgainAfterRemovalAndAcrossADirectorReset) {
    auto button = ControlButton::create();
    button->setPreferredSize({100, 50});
    button->setPosition(200, 200);
    button->setTouchPriority(-11);  // set while not on any scene
    int taps = 0;
    button->addHandlerForControlEvents(ControlEvent::TOUCH_UP_INSIDE, [&](Node*, int) { ++taps; });
    {
        // This app ends with the block, while the button lives on through the test's reference and
        // is added to a second app below.
        HeadlessApp first;
        first.scene()->addChild(button.get());
        first.tap({200, 200});
        button->removeFromParent(true);
        first.tap({200, 200});  // off the scene: no tap
        first.scene()->addChild(button.get());
        first.tap({200, 200});
    }
    // Three taps were sent, and the one made while the button was off the scene doesn't count. The
    // handler and the priority survive the removal.
    EXPECT_EQ(taps, 2);
    HeadlessApp second;  // a fresh Director hands out handles from 1 again
    // Registered before the button joins the new scene, so this handler may receive the handle
    // number the button had under the first director. At -5 it is served after the button's -11.
    Shield other(second.scene(), -5);
    second.scene()->addChild(button.get());
    EXPECT_EQ(button->getTouchPriority(), -11);
    second.tap({200, 200});
    EXPECT_EQ(taps, 3);
    EXPECT_EQ(other.claimed, 0);
    button->removeFromParent(true);
    second.tap({200, 200});
    EXPECT_EQ(other.claimed, 1);  // the shield's handler was not taken for the button's
}

TEST(MediaButton, TitleAndBackgroundPerState) {
    HeadlessApp app;
    auto b = ControlButton::create("Go", "", 20);
    b->setTitleForState("Wait", ControlState::Disabled);
    // Title and colour fall back separately: the highlighted state has its own colour but no
    // title, so it shows "Go" in red.
    b->setTitleColorForState({255, 0, 0}, ControlState::Highlighted);
    EXPECT_EQ(b->getTitleLabel()->getString(), "Go");
    b->setEnabled(false);
    EXPECT_EQ(b->getTitleLabel()->getString(), "Wait");
    b->setEnabled(true);
    b->setHighlighted(true);
    EXPECT_EQ(b->getTitleLabel()->getString(), "Go");  // falls back to the normal title
    EXPECT_EQ(b->getTitleLabel()->getColor(), (Color3B{255, 0, 0}));
    b->setPreferredSize({160, 60});
    b->setTitleAnchorPoint({0, 0.5f});
    EXPECT_EQ(b->getContentSize(), (Size{160, 60}));
    // The title sits at the anchor's fraction of the button size: 0 * 160 across and 0.5 * 60 up
    // gives (0, 30).
    EXPECT_EQ(b->getTitleLabel()->getPosition(), (Vec2{0, 30}));
}

}  // namespace
