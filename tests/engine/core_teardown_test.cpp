// Hostile call-backs that tear down what is dispatching them. These pass
// when AddressSanitizer stays quiet and the frame goes on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions.h"
#include "engine/headless_app.h"

using namespace engine;

namespace {

// The first child's exit listener calls removeAllChildren again from inside the outer call, then
// adds a child tagged 99. That child must survive the outer removal, and the exit must be reported
// once.
TEST(Teardown, ExitListenerRemovingSiblingsDuringRemoveAllChildren) {
    HeadlessApp app;
    auto parent = Node::create();
    app.scene()->addChild(parent);
    std::vector<Node*> kids;
    for (int i = 0; i < 4; ++i) {
        auto k = Node::create();
        parent->addChild(k, 0, i);
        kids.push_back(k.get());
    }
    int exits = 0;
    kids[0]->addLifecycleListener([&](NodeEvent e) {
        if (e != NodeEvent::Exit) return;
        ++exits;
        parent->removeAllChildren(true);  // already emptied: no effect
        parent->addChild(Node::create(), 0, 99);
    });
    parent->removeAllChildren(true);
    app.step();
    EXPECT_EQ(exits, 1);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildren()[0]->getTag(), 99);
}

TEST(Teardown, TouchHandlerReplacingTheWholeScene) {
    HeadlessApp app;
    Node* raw = nullptr;
    {
        auto n = Node::create();
        raw = n.get();
        app.scene()->addChild(n);
    }
    int moves = 0;
    TouchCallbacks cb;
    cb.onBegan = [&](const Touch&) {
        app.director().replaceScene(Scene::create());  // the old scene and this node go
        // Touches the node after its scene was replaced: the node has to live until this callback
        // returns. Returning true then claims the touch for a node that is no longer in the
        // running scene, so no move may follow.
        raw->setVisible(false);
        return true;
    };
    cb.onMoved = [&](const Touch&) { ++moves; };
    app.director().getTouchDispatcher().addHandler(raw, 0, true, cb);
    app.touchDown({1, 1});
    app.touchMove({2, 2});
    app.touchUp({2, 2});
    app.step();
    app.step();
    EXPECT_EQ(moves, 0);  // the node left the running scene
    EXPECT_EQ(app.director().getTouchDispatcher().getHandlerCount(), 0u);
}

TEST(Teardown, TimerCallbackClearingALayerWhoseNodesHaveRunningActions) {
    HeadlessApp app;
    auto mainLayer = Layer::create();
    app.scene()->addChild(mainLayer);
    int ends = 0;
    for (int i = 0; i < 10; ++i) {
        auto n = Node::create();
        mainLayer->addChild(n);
        n->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { ++ends; })}));
    }
    // Fires at 0.1 s, halfway through the delays of 0.2 s. The run goes on to 0.5 s, long enough
    // for all ten actions to have ended had any survived the removal.
    app.director().getScheduler().scheduleOnce([&] { mainLayer->removeAllChildren(true); }, 0.1f);
    app.advance(0.5f, 0.05f);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(app.director().getActionManager().getNumberOfRunningActions(), 0u);
}

// The node leaves its first app with an action, a timer and a touch handler still registered. All
// of them belong to that app's director, so the node must come out stopped and be usable in the
// next one.
TEST(Teardown, HeldNodesOutliveTheDirector) {
    RefPtr<Node> held;
    {
        HeadlessApp app;
        held = Node::create();
        app.scene()->addChild(held);
        held->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        held->schedule([](float) {}, 0.1f);
        TouchCallbacks cb;
        cb.onBegan = [](const Touch&) { return true; };
        app.director().getTouchDispatcher().addHandler(held, 0, true, cb);
        app.step();
    }
    EXPECT_FALSE(held->isRunning());
    EXPECT_EQ(held->getNumberOfRunningActions(), 0u);
    {
        HeadlessApp next;  // the next director knows nothing of the last one's actions
        next.scene()->addChild(held);
        held->runAction(MoveTo::create(1, {10, 0}));
        next.step(0.5f);
        // Half of a 1 s move from 0 to 10. The count of one shows that the endless rotation did
        // not come along.
        EXPECT_NEAR(held->getPositionX(), 5, 1e-3);
        EXPECT_EQ(held->getNumberOfRunningActions(), 1u);
    }
    held.reset();  // no Director any more: the destructor must cope
    HeadlessApp again;
    again.step();
}

TEST(Teardown, ActionRemovingAnotherTargetWhoseActionIsDueInTheSameFrame) {
    HeadlessApp app;
    auto a = Node::create(), b = Node::create();
    app.scene()->addChild(a);
    app.scene()->addChild(b);
    bool bFired = false;
    Node* rawB = b.get();
    // Captures the raw pointer, since a RefPtr in the lambda would keep b alive and spoil the
    // case. The action of a, added first, removes b in the frame in which b's own action is due,
    // and that one must not fire.
    a->runAction(CallFunc::create([rawB] { rawB->removeFromParent(true); }));
    b->runAction(CallFunc::create([&] { bFired = true; }));
    b.reset();  // only the scene and its own action hold it now
    app.step();
    app.step();
    EXPECT_FALSE(bFired);
}

}  // namespace
