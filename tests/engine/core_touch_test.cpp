// Touch dispatch: priority, swallowing, ties, off-scene handlers, changes
// during a dispatch, single touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless_app.h"

using namespace engine;

namespace {

// Gives each test its own app and log. `d` is initialised from `app`, so `app` has to stay
// declared above it.
struct TouchTest : ::testing::Test {
    HeadlessApp app;
    TouchDispatcher& d = app.director().getTouchDispatcher();
    std::vector<std::string> log;

    // A handler on a fresh node under the scene that logs every phase.
    int add(const std::string& name, int priority, bool swallows, bool claims = true, Node* node = nullptr) {
        // Holds a fresh node until the scene has it; afterwards the scene keeps it alive. The
        // returned id is what setEnabled, setPriority and removeHandler take.
        RefPtr<Node> owner = node;
        if (!owner) {
            owner = Node::create();
            app.scene()->addChild(owner);
        }
        TouchCallbacks cb;
        // `name` and `claims` are captured by value because the callbacks outlive this call.
        cb.onBegan = [this, name, claims](const Touch&) { log.push_back(name + " began"); return claims; };
        cb.onMoved = [this, name](const Touch&) { log.push_back(name + " moved"); };
        cb.onEnded = [this, name](const Touch&) { log.push_back(name + " ended"); };
        cb.onCancelled = [this, name](const Touch&) { log.push_back(name + " cancelled"); };
        return d.addHandler(owner, priority, swallows, cb);
    }
};

// Registered in the reverse of the expected order, so the priority must do the sorting. The
// handler at -11 sees the touch but declines it, which stops nothing and earns it no end; the
// shield at -10 claims and swallows it, so the button at 0 hears nothing.
TEST_F(TouchTest, MostNegativePriorityFirstAndSwallowStopsTheRest) {
    add("button", 0, true);
    add("shield", -10, true);
    add("buttonOnDialog", -11, true, /*claims=*/false);
    app.tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"buttonOnDialog began", "shield began", "shield ended"}));
}

// Claiming without swallowing lets the touch go on to lower handlers. Both claimers then get each
// phase, in priority order, before the next phase begins.
TEST_F(TouchTest, NonSwallowingClaimersAllGetTheTouch) {
    add("board", -8, false);
    add("under", 0, true);
    app.touchDown({1, 1});
    app.touchMove({2, 2});
    app.touchUp({2, 2});
    app.step();
    EXPECT_EQ(log, (std::vector<std::string>{"board began", "under began", "board moved", "under moved",
                                             "board ended", "under ended"}));
}

TEST_F(TouchTest, EqualPrioritiesServeTheLastRegisteredFirst) {
    add("first", -10, true);
    add("second", -10, true);
    app.tap({0, 0});
    EXPECT_EQ(log.front(), "second began");
    // The two entries are the began and ended of "second"; "first" got neither.
    EXPECT_EQ(log.size(), 2u);
}

// A handler outside the running scene is passed over but stays registered. Once its node is added
// it counts again, and at -100 it swallows the tap before "live" at 0.
TEST_F(TouchTest, HandlersOffSceneOrDisabledTakeNoPart) {
    auto detached = Node::create();
    add("detached", -100, true, true, detached.get());
    int disabled = add("disabled", -50, true);
    d.setEnabled(disabled, false);
    add("live", 0, true);
    app.tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"live began", "live ended"}));
    log.clear();
    app.scene()->addChild(detached);  // the same handler, now in the scene
    app.tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"detached began", "detached ended"}));
}

TEST_F(TouchTest, PriorityChangedAfterRegistrationTakesEffect) {
    int button = add("button", 0, true);
    add("shield", -10, true);
    // Moves the button from 0 to -11, just ahead of the shield at -10.
    d.setPriority(button, -11);
    app.tap({0, 0});
    EXPECT_EQ(log.front(), "button began");
}

TEST_F(TouchTest, RemovingAndAddingHandlersDuringDispatchIsSafe) {
    auto node = Node::create();
    app.scene()->addChild(node);
    int later = add("later", 5, true);
    TouchCallbacks cb;
    // Captured by reference, since the id exists only once addHandler has returned, after the
    // callback was built.
    int self = 0;
    cb.onBegan = [&](const Touch&) {
        d.removeHandler(self);
        d.removeHandler(later);
        add("new", -100, true);  // from the next touch on
        node->removeFromParent(true);
        return false;
    };
    self = d.addHandler(node, -1, true, cb);
    app.tap({0, 0});
    // The callback declines the touch, so "later" at 5 would be next. An empty log proves that its
    // removal counts at once, while "new" has to wait for the second tap.
    EXPECT_TRUE(log.empty());
    app.tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"new began", "new ended"}));
}

TEST_F(TouchTest, ClaimerRemovingItsOwnNodeOnEndIsSafe) {
    Node* raw = nullptr;
    {
        auto n = Node::create();
        raw = n.get();
        app.scene()->addChild(n);
    }
    TouchCallbacks cb;
    cb.onBegan = [](const Touch&) { return true; };
    cb.onEnded = [&](const Touch& t) {
        raw->removeFromParent(true);
        // Reads the node after it was removed from its only lasting owner, so the dispatch must
        // keep it alive until the callback returns. The tap at x = 7 gives "removed at 7".
        log.push_back(raw->getParent() ? "attached" : "removed at " + std::to_string(int(t.location.x)));
    };
    d.addHandler(raw, 0, true, cb);
    app.tap({7, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"removed at 7"}));
    EXPECT_EQ(d.getHandlerCount(), 0u);  // the node is gone and so is its handler
}

// Finger 2 goes down, moves and lifts while finger 1 is tracked. None of it may be logged, and
// above all its lift must not end finger 1's touch.
TEST_F(TouchTest, SecondFingerIsIgnoredWhileOneIsTracked) {
    add("h", 0, true);
    app.touchDown({0, 0}, 1);
    app.touchDown({5, 5}, 2);
    app.touchMove({6, 6}, 2);
    app.touchUp({6, 6}, 2);
    app.touchMove({1, 1}, 1);
    app.touchCancel({1, 1}, 1);
    app.step();
    EXPECT_EQ(log, (std::vector<std::string>{"h began", "h moved", "h cancelled"}));
    EXPECT_FALSE(d.isTracking());
}

// The second down of finger 1 comes without a lift. The open touch is closed with a cancel first,
// so each began is paired with one ended or cancelled.
TEST_F(TouchTest, ALostEndIsCancelledWhenTheSameFingerBeginsAgain) {
    add("h", 0, true);
    app.touchDown({0, 0}, 1);
    app.touchDown({3, 3}, 1);
    app.touchUp({3, 3}, 1);
    app.step();
    EXPECT_EQ(log, (std::vector<std::string>{"h began", "h cancelled", "h began", "h ended"}));
}

TEST_F(TouchTest, TouchCarriesPreviousAndStartLocations) {
    auto node = Node::create();
    app.scene()->addChild(node);
    std::vector<Vec2> seen;
    TouchCallbacks cb;
    cb.onBegan = [](const Touch&) { return true; };
    // Overwritten on each move, so the last one counts. Its previous location must be the first
    // move's (20, 15), not the start (10, 10).
    cb.onMoved = [&](const Touch& t) { seen = {t.getStartLocation(), t.getPreviousLocation(), t.getLocation()}; };
    d.addHandler(node, 0, true, cb);
    app.touchDown({10, 10});
    app.touchMove({20, 15});
    app.touchMove({30, 40});
    app.step();
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 10}, {20, 15}, {30, 40}}));
}

}  // namespace
