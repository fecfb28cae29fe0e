// Scene graph: tree rules, z order, space conversion, lifecycle and the
// lifetime of held nodes.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/control.h"
#include "engine/headless_app.h"

using namespace engine;

namespace {

struct NodeTest : ::testing::Test {
    HeadlessApp app;
};

TEST_F(NodeTest, AddingANodeThatHasAParentIsAnErrorAndChangesNothing) {
    auto a = Node::create(), b = Node::create(), child = Node::create();
    a->addChild(child);
    EXPECT_THROW(b->addChild(child), std::logic_error);
    EXPECT_THROW(child->addChild(a), std::logic_error);  // a cycle
    EXPECT_THROW(a->addChild(a), std::logic_error);
    EXPECT_THROW(a->addChild(nullptr), std::logic_error);
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ChildrenSortByZAndEqualZKeepsArrivalOrder) {
    auto parent = Node::create();
    const std::pair<int, int> adds[] = {{0, 1}, {-1, 2}, {0, 3}, {5, 4}, {-1, 5}, {0, 6}};
    for (auto [z, tag] : adds) parent->addChild(Node::create(), z, tag);
    parent->reorderChild(parent->getChildByTag(1), 0);  // goes last among z 0
    std::vector<int> tags;
    for (auto& c : parent->getChildren()) tags.push_back(c->getTag());
    EXPECT_EQ(tags, (std::vector<int>{2, 5, 3, 6, 1, 4}));
}

// A reordered child goes last among the children of its new z, from before
// or after its old place, the others keeping their order.
TEST_F(NodeTest, AReorderedChildGoesLastAmongItsNewZ) {
    struct Case {
        int tag, z;
        std::vector<int> tags;
    };
    const Case cases[] = {
        {4, -1, {2, 5, 4, 3, 6, 1}},   // from the end to the front z
        {2, 0, {5, 3, 6, 1, 2, 4}},    // from the first place on
        {6, 0, {2, 5, 3, 1, 6, 4}},    // its own z again
        {1, 0, {2, 5, 3, 6, 1, 4}},    // already last of its z
        {3, 9, {2, 5, 6, 1, 4, 3}},    // past every z
        {1, -5, {1, 2, 5, 3, 6, 4}},   // before every z
        {5, 2, {2, 3, 6, 1, 5, 4}},    // a z no other child has
        {0, 7, {2, 5, 3, 6, 1, 4}},    // not a child: nothing moves
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << test.tag << " to z " << test.z);
        auto parent = Node::create();
        const std::pair<int, int> adds[] = {{-1, 2}, {-1, 5}, {0, 3}, {0, 6}, {0, 1}, {5, 4}};
        for (auto [z, tag] : adds) parent->addChild(Node::create(), z, tag);
        auto stranger = Node::create();
        Node* moved = test.tag ? parent->getChildByTag(test.tag) : stranger.get();
        parent->reorderChild(moved, test.z);
        std::vector<int> tags;
        for (auto& c : parent->getChildren()) tags.push_back(c->getTag());
        EXPECT_EQ(tags, test.tags);
        if (test.tag) {
            EXPECT_EQ(moved->getLocalZOrder(), test.z);
        }
    }
}

TEST_F(NodeTest, TagLookupAndRemoval) {
    auto parent = Node::create();
    parent->addChild(Node::create(), 0, 1243);
    EXPECT_NE(parent->getChildByTag(1243), nullptr);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    parent->removeChildByTag(7);  // nothing there: no effect
    parent->removeChildByTag(1243);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

struct ConversionCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local, world;
};

TEST_F(NodeTest, SpaceConversionHonoursAnchorScaleAndClockwiseRotation) {
    const ConversionCase cases[] = {
        {"plain", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, {2, 3}, {102, 53}},
        {"centre anchor", {100, 50}, {0.5f, 0.5f}, {10, 20}, 1, 1, 0, {5, 10}, {100, 50}},
        {"scaled", {0, 0}, {0, 0}, {10, 10}, 2, 3, 0, {1, 1}, {2, 3}},
        {"90 clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}},
        {"rotated about anchor", {50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90, {20, 10}, {50, 40}},
    };
    for (const auto& c : cases) {
        auto parent = Node::create();  // detached: conversion must still work
        parent->setPosition(7, 9);
        auto n = Node::create();
        parent->addChild(n);
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        Vec2 w = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x + 7, 1e-3) << c.name;
        EXPECT_NEAR(w.y, c.world.y + 9, 1e-3) << c.name;
        Vec2 back = n->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.name;
        EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.name;
    }
}

TEST_F(NodeTest, AnchorRelativeConversionAndBoundingBox) {
    auto n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    EXPECT_EQ(n->convertToNodeSpaceAR({100, 100}), (Vec2{0, 0}));
    EXPECT_EQ(n->convertToWorldSpaceAR({10, 0}), (Vec2{110, 100}));
    EXPECT_EQ(n->getBoundingBox(), (Rect{80, 90, 40, 20}));
    n->setScale(2);
    EXPECT_EQ(n->getBoundingBox(), (Rect{60, 80, 80, 40}));
}

TEST_F(NodeTest, LifecycleEventsForEveryEnterExitAndCleanup) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    std::vector<std::string> events;
    auto record = [&](const char* who) {
        return [&events, who](NodeEvent e) {
            const char* kinds[] = {"enter", "exit", "cleanup"};
            events.push_back(std::string(who) + " " + kinds[int(e)]);
        };
    };
    parent->addLifecycleListener(record("parent"));
    child->addLifecycleListener(record("child"));
    app.scene()->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent(false);
    app.scene()->addChild(parent);
    parent->removeFromParent(true);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(events, (std::vector<std::string>{
                          "child enter", "parent enter",            // the subtree is running when the hooks run
                          "parent exit", "child exit",              // removal without cleanup
                          "child enter", "parent enter",
                          "parent exit", "child exit", "parent cleanup", "child cleanup",
                      }));
}

// A pass of entry or exit walks the children it began with, while the passes
// inside it run on (a large subtree) and change the tree: a child taken out
// meanwhile is kept alive and left out, one added meanwhile enters once.
TEST_F(NodeTest, APassWalksTheChildrenItBeganWithWhileTheTreeChanges) {
    auto parent = Node::create();
    std::vector<std::string> events;
    auto record = [&](Node& n, const char* who) {
        n.addLifecycleListener([&events, who](NodeEvent e) {
            const char* kinds[] = {"enter", "exit", "cleanup"};
            events.push_back(std::string(who) + " " + kinds[int(e)]);
        });
    };
    Node* a = nullptr;
    Node* c = nullptr;
    int grandchildEnters = 0;
    {
        auto na = Node::create(), nb = Node::create(), nc = Node::create();
        a = na.get();
        c = nc.get();
        for (int i = 0; i < 200; ++i) {
            auto g = Node::create();
            g->addLifecycleListener([&](NodeEvent e) { grandchildEnters += e == NodeEvent::Enter; });
            na->addChild(g);
        }
        record(*na, "a");
        record(*nb, "b");
        record(*nc, "c");
        parent->addChild(na);
        parent->addChild(nb);
        parent->addChild(nc);
    }
    auto d = Node::create();
    record(*d, "d");
    a->addLifecycleListener([&](NodeEvent e) {
        if (e != NodeEvent::Enter || !c->getParent()) return;
        c->removeFromParent(true);  // the parent held it alone
        parent->addChild(d);
    });
    record(*parent, "parent");
    app.scene()->addChild(parent);
    EXPECT_EQ(grandchildEnters, 200);
    EXPECT_EQ(events, (std::vector<std::string>{"a enter", "c cleanup", "d enter", "b enter", "parent enter"}));
    events.clear();
    parent->removeFromParent(false);
    EXPECT_EQ(events, (std::vector<std::string>{"parent exit", "a exit", "b exit", "d exit"}));
}

// The first child's entry changes its parent's list in each way there is, also
// from passes that run inside the parent's own: the passes walk on over the
// children they began with, each entering once, and the children taken out
// (the parent held them alone) stay alive to the pass's end.
TEST_F(NodeTest, ChangesToTheListAPassWalksLeaveThePassAsItBegan) {
    struct Tree {
        Node &parent, &a, &b, &c, &d;
        Scene& scene;
    };
    struct Case {
        const char* name;
        std::function<void(const Tree&)> change;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"a later child taken out",
         [](const Tree& t) { t.c.removeFromParent(true); },
         {"a enter", "c cleanup", "b enter", "parent enter"}},
        {"a child added",
         [](const Tree& t) { t.parent.addChild(&t.d); },
         {"a enter", "d enter", "b enter", "c enter", "parent enter"}},
        {"the last child moved first",
         [](const Tree& t) { t.parent.reorderChild(&t.c, -1); },
         {"a enter", "b enter", "c enter", "parent enter"}},
        {"all children taken out",
         [](const Tree& t) { t.parent.removeAllChildren(true); },
         {"a enter", "a exit", "a cleanup", "b cleanup", "c cleanup", "parent enter"}},
        {"the parent taken off and put back while a child is added",
         [](const Tree& t) {
             RefPtr<Node> hold(&t.parent);
             t.parent.removeFromParent(false);
             t.parent.addChild(&t.d);
             t.parent.reorderChild(&t.b, 5);
             t.scene.addChild(&t.parent);
         },
         {"a enter", "parent exit", "a exit", "a enter", "c enter", "d enter", "b enter", "parent enter",
          "parent enter"}},
        // Two passes walk the parent's list when it changes: its exit, run
        // from inside its entry, and that entry.
        {"a later child taken out while the parent's exit runs inside its entry",
         [](const Tree& t) {
             t.a.addLifecycleListener([&t = t.c](NodeEvent e) {
                 if (e == NodeEvent::Exit && t.getParent()) t.removeFromParent(true);
             });
             RefPtr<Node> hold(&t.parent);
             t.parent.removeFromParent(false);
             t.scene.addChild(&t.parent);
         },
         {"a enter", "parent exit", "a exit", "c cleanup", "a enter", "b enter", "parent enter", "parent enter"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> events;
        auto record = [&](Node& n, std::string who) {
            n.addLifecycleListener([&events, who](NodeEvent e) {
                const char* kinds[] = {"enter", "exit", "cleanup"};
                events.push_back(who + " " + kinds[int(e)]);
            });
        };
        auto parent = Node::create(), d = Node::create();
        Node *a = nullptr, *b = nullptr, *c = nullptr;
        {
            auto na = Node::create(), nb = Node::create(), nc = Node::create();
            a = na.get(), b = nb.get(), c = nc.get();
            parent->addChild(na);
            parent->addChild(nb);
            parent->addChild(nc);
        }
        record(*a, "a");
        bool changed = false;
        a->addLifecycleListener([&](NodeEvent e) {
            if (e != NodeEvent::Enter || std::exchange(changed, true)) return;
            test.change({*parent, *a, *b, *c, *d, *app.scene()});
        });
        record(*b, "b");
        record(*c, "c");
        record(*d, "d");
        record(*parent, "parent");
        app.scene()->addChild(parent);
        EXPECT_EQ(events, test.events);
        parent->removeFromParent(true);
        app.step();  // drains the pool: what the parent let go goes now
    }
}

// A clean-up pass walks the children it began with too: a child's clean-up
// that takes a later sibling out and adds another leaves the pass cleaning
// the one taken out and not the one added.
TEST_F(NodeTest, ACleanUpPassWalksTheChildrenItBeganWith) {
    std::vector<std::string> events;
    auto record = [&](Node& n, std::string who) {
        n.addLifecycleListener([&events, who](NodeEvent e) {
            const char* kinds[] = {"enter", "exit", "cleanup"};
            events.push_back(who + " " + kinds[int(e)]);
        });
    };
    auto parent = Node::create(), a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    for (auto [node, who] : {std::pair{&parent, "parent"}, {&a, "a"}, {&b, "b"}, {&c, "c"}, {&d, "d"}}) {
        record(**node, who);
    }
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    b->addLifecycleListener([&](NodeEvent e) {
        if (e != NodeEvent::Cleanup) return;
        c->removeFromParent(false);
        parent->addChild(d);
    });
    app.scene()->addChild(parent);
    events.clear();
    parent->removeFromParent(true);
    EXPECT_EQ(events, (std::vector<std::string>{"parent exit", "a exit", "b exit", "c exit", "parent cleanup",
                                                "a cleanup", "b cleanup", "c cleanup"}));
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(d->getParent(), parent.get());
}

// A held subtree is taken off and put back many times: each round the
// nodes that got actions or timers then, and only those, are paused by the
// exit, resumed by the entry and stopped by the clean-up, also a node whose
// timers a clean-up already stopped once and whose last action ended.
TEST_F(NodeTest, ReusedSubtreePausesResumesAndStopsWhatEachNodeHasEachRound) {
    auto root = Node::create();
    auto busy = Node::create(), idle = Node::create(), leaf = Node::create();
    root->addChild(busy);
    root->addChild(idle);
    idle->addChild(leaf);
    const std::size_t timersBefore = app.director().getScheduler().getEntryCount();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int ticks = 0, steps = 0, ends = 0;
        // Given while off the scene: waits for the entry.
        busy->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { ++steps; })})));
        leaf->runAction(Sequence::create({DelayTime::create(0.01f), CallFunc::create([&] { ++ends; })}));
        app.advance(0.2f);
        EXPECT_EQ(steps + ends, 0);
        app.scene()->addChild(root);
        busy->schedule([&](float) { ++ticks; }, 0);
        app.advance(0.2f);
        EXPECT_GT(steps, 0);
        EXPECT_EQ(ends, 1);  // the leaf's action is over: it has none left
        EXPECT_GT(ticks, 0);
        root->removeFromParent(false);  // paused, not stopped
        int seen = steps;
        app.advance(0.2f);
        EXPECT_EQ(steps, seen);
        app.scene()->addChild(root);
        app.advance(0.2f);
        EXPECT_GT(steps, seen);
        root->removeFromParent(true);
        seen = steps;
        const int ticked = ticks;
        app.scene()->addChild(root);
        app.advance(0.2f);
        EXPECT_EQ(steps, seen);
        EXPECT_EQ(ticks, ticked);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(busy->getNumberOfRunningActions() + leaf->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(app.director().getScheduler().getEntryCount(), timersBefore);
        root->removeFromParent(true);
    }
}

TEST_F(NodeTest, HeldNodeReaddedKeepsChildrenHandlersAndBindings) {
    auto layer = Layer::create();
    auto button = RefPtr<Control>(new Control());  // stands for a button
    layer->addChild(button, 0, 5);
    int pressed = 0, enters = 0, touches = 0;
    button->addHandlerForControlEvents(ControlEvent::TOUCH_UP_INSIDE, [&](Node*, int) { ++pressed; });
    layer->addLifecycleListener([&](NodeEvent e) { enters += e == NodeEvent::Enter; });
    TouchCallbacks cb;
    cb.onBegan = [&](const Touch&) { ++touches; return true; };
    app.director().getTouchDispatcher().addHandler(layer, 0, true, cb);

    for (int round = 0; round < 3; ++round) {
        app.scene()->addChild(layer);
        app.tap({1, 1});
        button->sendActionsForControlEvents(ControlEvent::TOUCH_UP_INSIDE);
        layer->removeFromParent(true);
        app.step();  // drains the pool; the held layer survives
    }
    EXPECT_EQ(layer->getChildByTag(5), button.get());
    EXPECT_EQ(pressed, 3);
    EXPECT_EQ(enters, 3);
    EXPECT_EQ(touches, 3);
}

TEST_F(NodeTest, ControlHandlersMatchTheEventMaskAndMayRemoveTheControl) {
    Control* raw = nullptr;
    {
        RefPtr<Control> c(new Control());
        raw = c.get();
        app.scene()->addChild(c);
    }
    std::vector<int> seen;
    raw->addHandlerForControlEvents(ControlEvent::TOUCH_DOWN, [&](Node*, int e) { seen.push_back(e); });
    raw->addHandlerForControlEvents(ControlEvent::TOUCH_UP_INSIDE, [&](Node* sender, int e) {
        seen.push_back(e);
        sender->removeFromParent(true);
        seen.push_back(sender->getParent() ? -1 : 0);
    });
    raw->sendActionsForControlEvents(ControlEvent::TOUCH_UP_INSIDE);
    app.step();
    EXPECT_EQ(seen, (std::vector<int>{ControlEvent::TOUCH_UP_INSIDE, 0}));
}

TEST_F(NodeTest, ReplacingTheSceneExitsAndCleansTheOldOne) {
    Scene* first = app.scene();
    auto child = Node::create();
    first->addChild(child);
    bool cleaned = false;
    child->addLifecycleListener([&](NodeEvent e) { cleaned |= e == NodeEvent::Cleanup; });
    app.director().replaceScene(Scene::create());
    EXPECT_FALSE(child->isRunning());
    EXPECT_TRUE(cleaned);
    EXPECT_TRUE(app.scene()->isRunning());
}

TEST_F(NodeTest, LetterboxFitsTheDesignScreenAndMapsWindowPoints) {
    // A window twice as wide as needed: bars left and right.
    Letterbox lb = computeLetterbox(2560, 2272);
    EXPECT_FLOAT_EQ(lb.scale, 2);
    EXPECT_FLOAT_EQ(lb.offsetX, 640);
    EXPECT_FLOAT_EQ(lb.offsetY, 0);
    EXPECT_EQ(lb.windowToDesign(640, 2272), (Vec2{0, 0}));  // bottom-left corner
    EXPECT_EQ(lb.windowToDesign(640 + 1280, 0), (Vec2{640, 1136}));
    EXPECT_EQ(lb.designToWindow({320, 568}), (Vec2{1280, 1136}));
    EXPECT_EQ(lb.viewport(), (Rect{640, 0, 1280, 2272}));
    // A tall window: bars top and bottom.
    Letterbox tall = computeLetterbox(320, 1000);
    EXPECT_FLOAT_EQ(tall.scale, 0.5f);
    EXPECT_FLOAT_EQ(tall.offsetY, (1000 - 568) / 2.0f);
    Vec2 p = tall.windowToDesign(160, tall.offsetY + 284);
    EXPECT_NEAR(p.x, 320, 1e-3);
    EXPECT_NEAR(p.y, 568, 1e-3);
}

}  // namespace

#include "engine/renderer.h"

namespace {

// Records what visit() hands to draw().
struct Probe : Node {
    std::vector<std::string>* log;
    std::string id;
    AffineTransform seen;
    float opacity = -1;
    Probe(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void draw(Renderer&, const AffineTransform& t, float o) override {
        log->push_back(id);
        seen = t;
        opacity = o;
    }
};

TEST_F(NodeTest, VisitDrawsByZSkipsHiddenSubtreesAndMultipliesOpacity) {
    auto renderer = Renderer::createSoftware(64, 64);
    ASSERT_TRUE(renderer);
    std::vector<std::string> order;
    auto make = [&](const char* id) { return RefPtr<Probe>(new Probe(&order, id)); };
    auto root = make("root");
    auto back = make("back"), front = make("front"), front2 = make("front2"), hidden = make("hidden");
    auto underHidden = make("underHidden"), leaf = make("leaf");
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(front2, 1);
    root->addChild(hidden, 0);
    hidden->addChild(underHidden);
    hidden->setVisible(false);
    front->addChild(leaf);
    root->setOpacity(128);
    front->setOpacity(128);
    root->setPosition(10, 20);
    front->setPosition(1, 2);
    front->setScale(2);
    leaf->setPosition(3, 0);
    app.scene()->addChild(root);
    app.director().drawScene(*renderer);

    EXPECT_EQ(order, (std::vector<std::string>{"back", "root", "front", "leaf", "front2"}));
    EXPECT_NEAR(leaf->opacity, (128 / 255.0f) * (128 / 255.0f), 1e-5);
    // The leaf's origin lands at root + front + 2 * leaf offset.
    Vec2 origin = leaf->seen.apply({0, 0});
    EXPECT_NEAR(origin.x, 10 + 1 + 2 * 3, 1e-4);
    EXPECT_NEAR(origin.y, 20 + 2, 1e-4);
    EXPECT_EQ(leaf->seen, leaf->getNodeToWorldTransform());
}

}  // namespace
