// Timed actions: timings, easing values, composition and safety when a
// call-back tears down its own node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/errors.h"
#include "engine/headless_app.h"

using namespace engine;

namespace {

struct ActionsTest : ::testing::Test {
    HeadlessApp app;
    RefPtr<Node> node = Node::create();
    void SetUp() override { app.scene()->addChild(node); }
};

struct EaseCase {
    const char* name;
    float rate;
    float t;
    float expected;
};

TEST_F(ActionsTest, EasingValuesFollowTheRateCurves) {
    const EaseCase cases[] = {
        {"in", 2, 0.5f, 0.25f},        {"in", 3, 0.5f, 0.125f},     {"out", 2, 0.25f, 0.5f},
        {"out", 3, 0.125f, 0.5f},      {"inout", 2, 0.25f, 0.125f}, {"inout", 2, 0.5f, 0.5f},
        {"inout", 2, 0.75f, 0.875f},   {"inout", 3, 0.25f, 0.0625f}, {"in", 2, 1.0f, 1.0f},
        {"out", 2, 1.0f, 1.0f},        {"inout", 2, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        node->setPosition(0, 0);
        auto move = MoveTo::create(1.0f, {100, 0});
        RefPtr<ActionInterval> eased;
        std::string n = c.name;
        if (n == "in") eased = EaseIn::create(move, c.rate);
        if (n == "out") eased = EaseOut::create(move, c.rate);
        if (n == "inout") eased = EaseInOut::create(move, c.rate);
        node->runAction(eased);
        app.step(c.t);
        EXPECT_NEAR(node->getPositionX(), 100 * c.expected, 1e-3) << c.name << " r=" << c.rate << " t=" << c.t;
        node->stopAllActions();
    }
}

struct TimingCase {
    const char* name;
    std::function<RefPtr<Action>()> make;
    float step;
    int stepsUntilDone;
};

TEST_F(ActionsTest, DurationsEndOnTheExpectedFrame) {
    const TimingCase cases[] = {
        {"move 1s in quarters", [] { return RefPtr<Action>(MoveTo::create(1, {10, 0})); }, 0.25f, 4},
        {"move 1s at 60 fps", [] { return RefPtr<Action>(MoveBy::create(1, {10, 0})); }, 1.0f / 60, 60},
        {"delay 0", [] { return RefPtr<Action>(DelayTime::create(0)); }, 1.0f / 60, 1},
        {"call-back alone", [] { return RefPtr<Action>(CallFunc::create([] {})); }, 1.0f / 60, 1},
        {"sequence 0.5 + 0.5", [] {
             return RefPtr<Action>(Sequence::create({DelayTime::create(0.5f), FadeTo::create(0.5f, 0)}));
         }, 0.1f, 10},
        {"spawn takes the longest", [] {
             return RefPtr<Action>(Spawn::create({DelayTime::create(0.2f), ScaleTo::create(0.6f, 2)}));
         }, 0.1f, 6},
        {"repeat 3 x 0.2", [] { return RefPtr<Action>(Repeat::create(RotateBy::create(0.2f, 90), 3)); }, 0.1f, 6},
    };
    for (const auto& c : cases) {
        node->runAction(c.make());
        int steps = 0;
        while (node->getNumberOfRunningActions() > 0 && steps < 1000) {
            app.step(c.step);
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsUntilDone) << c.name;
        node->stopAllActions();
    }
}

TEST_F(ActionsTest, EndValuesAreExact) {
    node->setPosition(3, 4);
    node->setRotation(350);
    node->runAction(Spawn::create({
        MoveBy::create(0.3f, {10, -4}),
        ScaleTo::create(0.3f, 2, 0.5f),
        RotateTo::create(0.3f, 10),  // the short way: +20 degrees
        FadeTo::create(0.3f, 128),
        TintTo::create(0.3f, {10, 20, 30}),
    }));
    app.advance(0.3f, 0.07f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 13);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 370);
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(node->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, BezierPassesThroughTheCubicCurve) {
    node->setPosition(0, 0);
    node->runAction(BezierTo::create(1, {{0, 100}, {100, 100}, {100, 0}}));
    app.step(0.5f);
    // B(0.5) = (P0 + 3 P1 + 3 P2 + P3) / 8
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 75, 1e-3);
    app.step(0.5f);
    EXPECT_EQ(node->getPosition(), (Vec2{100, 0}));
}

TEST_F(ActionsTest, SequenceFiresInstantActionsWhenReachedAndInOrder) {
    std::vector<std::string> log;
    node->runAction(Sequence::create({
        CallFunc::create([&] { log.push_back("a@" + std::to_string(app.director().getFrameCount())); }),
        DelayTime::create(0.5f),
        CallFunc::create([&] { log.push_back("b@" + std::to_string(app.director().getFrameCount())); }),
        Hide::create(),
        CallFunc::create([&] { log.push_back(node->isVisible() ? "visible" : "hidden"); }),
        DelayTime::create(0.25f),
        Show::create(),
    }));
    app.stepFrames(2, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@2", "hidden"}));
    EXPECT_FALSE(node->isVisible());
    app.step(0.25f);
    EXPECT_TRUE(node->isVisible());
}

// A sequence's steps have their spans within it: one stopped part-way and
// run again, or run again after its end, starts over from its first step.
TEST_F(ActionsTest, ASequenceRunAgainStartsFromItsFirstStep) {
    int calls = 0;
    auto path = Sequence::create({MoveTo::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; }),
                                  MoveTo::create(0.5f, {10, 20}), MoveTo::create(0.25f, {0, 20})});
    node->runAction(path);
    app.step(0.75f);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3) << "half of the second move";
    node->stopAllActions();
    node->setPosition({0, 0});
    node->runAction(path);
    app.step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3) << "half of the first move again";
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    app.stepFrames(5, 0.25f);
    EXPECT_EQ(node->getPosition(), (Vec2{0, 20}));
    EXPECT_EQ(calls, 2);
    node->runAction(path);
    app.step(1.125f);  // past two steps in one frame: into the last one
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, SpawnRunsItsActionsTogether) {
    node->runAction(Spawn::create({MoveTo::create(1, {100, 0}), FadeTo::create(0.5f, 0)}));
    app.step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverTime) {
    node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
    app.step(0.75f);
    app.step(0.5f);  // 1.25 s: one round done (+10), a quarter of the next
    EXPECT_NEAR(node->getPositionX(), 12.5f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ActionsOfADetachedNodeWaitUntilItEnters) {
    auto loose = Node::create();
    loose->runAction(MoveTo::create(1, {10, 0}));
    app.step(0.5f);
    EXPECT_EQ(loose->getPositionX(), 0);
    app.scene()->addChild(loose);
    app.step(0.5f);
    EXPECT_NEAR(loose->getPositionX(), 5, 1e-3);
    loose->removeFromParent(false);  // no cleanup: paused, kept
    app.step(0.5f);
    EXPECT_NEAR(loose->getPositionX(), 5, 1e-3);
    app.scene()->addChild(loose);
    app.step(0.5f);
    EXPECT_NEAR(loose->getPositionX(), 10, 1e-3);
}

// Targets come and go by the hundred in a move (pieces, effects): what one
// leaves behind when its last action ends must not reach the next one,
// waiting or not.
TEST_F(ActionsTest, ATargetThatLostItsActionsLeavesNothingToTheNext) {
    auto loose = Node::create();  // not in the scene: its actions wait
    loose->runAction(MoveTo::create(1, {10, 0}));
    loose->stopAllActions();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<RefPtr<Node>> nodes;
        for (int i = 0; i < 300; ++i) {
            nodes.push_back(Node::create());
            app.scene()->addChild(nodes.back());
            nodes.back()->runAction(MoveTo::create(0.5f, {10, 0}));
        }
        app.step(0.25f);
        EXPECT_EQ(std::count_if(nodes.begin(), nodes.end(), [](auto& n) { return std::abs(n->getPositionX() - 5) < 1e-3f; }), 300);
        app.step(0.3f);
        EXPECT_EQ(app.director().getActionManager().getNumberOfRunningActions(), 0u);
        for (auto& n : nodes) n->removeFromParent();
    }
    loose->runAction(MoveTo::create(1, {10, 0}));
    app.step(0.5f);
    EXPECT_EQ(loose->getPositionX(), 0) << "still waits for the scene";
    app.scene()->addChild(loose);
    app.step(0.5f);
    EXPECT_NEAR(loose->getPositionX(), 5, 1e-3);
}

// Steps record the name of their target, one line per frame.
class Logged : public ActionInterval {
public:
    Logged(std::vector<std::string>& log, std::string name, float duration)
        : ActionInterval(duration), log_(log), name_(std::move(name)) {}
    void update(float) override { log_.back() += name_; }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// Targets step in the order they got their first action, whichever targets
// let go of their last before them, between them or after them, and a
// target that comes back runs after those that stayed.
TEST_F(ActionsTest, TargetsKeepTheirOrderAsOthersComeAndGo) {
    std::vector<std::string> log;
    std::vector<RefPtr<Node>> nodes;
    auto run = [&](char name, float duration) {
        auto n = std::find_if(nodes.begin(), nodes.end(), [&](auto& x) { return x->getName() == std::string(1, name); });
        if (n == nodes.end()) {
            nodes.push_back(Node::create());
            nodes.back()->setName(std::string(1, name));
            app.scene()->addChild(nodes.back());
            n = nodes.end() - 1;
        }
        (*n)->runAction(new Logged(log, (*n)->getName(), duration));
        return n->get();
    };
    auto frame = [&] {
        log.emplace_back();
        app.step(0.1f);
        return log.back();
    };
    Node* a = run('A', 10);
    run('B', 0.15f);
    Node* c = run('C', 10);
    run('D', 0.05f);
    run('E', 10);
    Node* f = run('F', 10);
    EXPECT_EQ(frame(), "ABCDEF");
    EXPECT_EQ(frame(), "ABCEF");  // D let go in the middle
    c->stopAllActions();
    run('B', 10);
    Node* g = run('G', 10);
    EXPECT_EQ(frame(), "AEFBG");
    f->stopAllActions();
    g->stopAllActions();
    a->stopAllActions();
    run('H', 10);
    EXPECT_EQ(frame(), "EBH");
    run('A', 10);
    EXPECT_EQ(frame(), "EBHA");
}

// The actions of one target step in the order they were run, whichever of
// them end or are stopped before, between or after the others.
TEST_F(ActionsTest, ATargetsActionsKeepTheirOrderAsSomeEndOrStop) {
    struct Case {
        const char* durations;  // per action a, b, c...: '1' ends after one frame, '9' runs on
        const char* stopped;    // stopped by tag before the second frame
        const char* second;     // the second frame's steps
        const char* third;      // the third, after 'x' was run
    };
    const Case cases[] = {
        {"999999", "a", "bcdef", "bcdefx"},    {"999999", "f", "abcde", "abcdex"},
        {"999999", "bd", "acef", "acefx"},     {"999999", "abcde", "f", "fx"},
        {"191919", "", "bdf", "bdfx"},         {"919191", "c", "ae", "aex"},
        {"111119", "", "f", "fx"},             {"999999", "abcdef", "", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.durations) + " stop " + c.stopped);
        std::vector<std::string> log;
        auto target = Node::create();
        app.scene()->addChild(target);
        const std::string durations = c.durations;
        for (std::size_t i = 0; i < durations.size(); ++i) {
            auto a = RefPtr<Action>(new Logged(log, std::string(1, char('a' + i)), durations[i] == '1' ? 0.1f : 10));
            a->setTag(static_cast<int>(i));
            target->runAction(a);
        }
        log.emplace_back();
        app.step(0.1f);
        EXPECT_EQ(log.back(), std::string("abcdef"));
        for (const char* s = c.stopped; *s; ++s) target->stopActionByTag(*s - 'a');
        log.emplace_back();
        app.step(0.1f);
        EXPECT_EQ(log.back(), c.second);
        target->runAction(new Logged(log, "x", 10));
        log.emplace_back();
        app.step(0.1f);
        EXPECT_EQ(log.back(), c.third);
        target->removeFromParent();
    }
}

// Logs its steps as Logged does, and runs `then` once when it stops.
class StopsWith : public Logged {
public:
    StopsWith(std::vector<std::string>& log, std::string name, std::function<void()> then)
        : Logged(log, std::move(name), 10), then_(std::move(then)) {}
    void stop() override {
        Logged::stop();
        if (auto then = std::exchange(then_, {})) then();
    }

private:
    std::function<void()> then_;
};

// A stop run as all of a target's actions stop may stop them again, run a
// new one on the target, or stop another target's (the list is compacted
// while the first target is still being stopped): only the new one runs on.
// All of that from outside the frame's steps or inside them.
TEST_F(ActionsTest, AStopRunAsAllOfATargetsActionsStopMayStopOrRunAgain) {
    enum class Then { StopAllAgain, RunAnother, StopTheOtherTarget };
    struct Case {
        const char* name;
        Then then;
        const char* next;  // the steps of the frame after
    };
    const Case cases[] = {
        {"stop all again", Then::StopAllAgain, "o"},
        {"run another", Then::RunAnother, "ox"},
        {"stop the other target's", Then::StopTheOtherTarget, ""},
    };
    for (const auto& c : cases) {
        for (const std::size_t actions : {1, 3}) {
            for (const bool inAStep : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", actions " + std::to_string(actions) +
                             (inAStep ? ", in a step" : ""));
                std::vector<std::string> log{""};
                RefPtr<Node> other = Node::create(), trigger = Node::create(), target = Node::create();
                for (Node* n : {other.get(), trigger.get(), target.get()}) app.scene()->addChild(n);
                other->runAction(new Logged(log, "o", 10));
                Node* t = target.get();
                target->runAction(new StopsWith(log, "a", [&, t] {
                    if (c.then == Then::StopAllAgain) t->stopAllActions();
                    if (c.then == Then::RunAnother) t->runAction(new Logged(log, "x", 10));
                    if (c.then == Then::StopTheOtherTarget) other->stopAllActions();
                }));
                for (std::size_t i = 1; i < actions; ++i) target->runAction(new Logged(log, "b", 10));
                auto stopAll = CallFunc::create([t] { t->stopAllActions(); });
                if (inAStep) trigger->runAction(Sequence::create({DelayTime::create(0.15f), stopAll}));
                app.step(0.1f);
                app.step(0.1f);
                if (!inAStep) target->stopAllActions();
                log.emplace_back();
                app.step(0.1f);
                EXPECT_EQ(log.back(), c.next);
                EXPECT_EQ(target->getNumberOfRunningActions(), c.then == Then::RunAnother ? 1u : 0u);
                for (Node* n : {other.get(), trigger.get(), target.get()}) n->removeFromParent();
            }
        }
    }
}

TEST_F(ActionsTest, StopByTagAndStopAll) {
    auto a = MoveTo::create(1, {10, 0});
    a->setTag(5);
    node->runAction(a);
    node->runAction(FadeOut::create(1));
    EXPECT_EQ(node->getActionByTag(5), a.get());
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, CleanupStopsTheWholeSubtreeAndNoEndCallbackFires) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandChild = Node::create();
    parent->addChild(child);
    child->addChild(grandChild);
    node->addChild(parent);
    int ends = 0;
    for (Node* n : {parent.get(), child.get(), grandChild.get()}) {
        n->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++ends; })}));
    }
    app.step(0.25f);
    parent->removeFromParent(true);
    app.scene()->addChild(parent);  // even re-added, the old actions are gone
    app.advance(1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(grandChild->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, NodeRemovingItselfInsideItsCallbackIsSafe) {
    // Only the scene holds these nodes; each removes itself (or its parent)
    // from its own end call-back and keeps using itself afterwards.
    Node* self = nullptr;
    {
        auto n = Node::create();
        self = n.get();
        node->addChild(n);
    }
    bool after = false;
    self->runAction(Sequence::create({
        DelayTime::create(0.1f),
        CallFuncN::create([&](Node* n) {
            n->removeFromParent(true);
            n->setPosition(1, 1);  // still alive until the dispatch returns
            after = n->getParent() == nullptr;
        }),
        CallFunc::create([&] { after = false; }),  // stopped by the cleanup
    }));
    Node* leaf = nullptr;
    {
        auto holder = Node::create();
        auto l = Node::create();
        holder->addChild(l);
        node->addChild(holder);
        leaf = l.get();
    }
    leaf->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
        node->removeAllChildren(true);  // clears the leaf's ancestor
        leaf->setVisible(false);
    })}));
    app.advance(0.3f);
    EXPECT_TRUE(after);
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, ThrowingCallbackIsReportedAndTheOthersGoOn) {
    std::vector<std::string> errors;
    setErrorHandler([&](const std::string& message, const std::string&) { errors.push_back(message); });
    int after = 0;
    node->runAction(Sequence::create({CallFunc::create([] { throw std::runtime_error("boom"); }),
                                      CallFunc::create([&] { ++after; })}));
    auto other = Node::create();
    node->addChild(other);
    other->runAction(MoveTo::create(0.1f, {5, 5}));
    app.step(0.1f);
    setErrorHandler({});
    EXPECT_EQ(errors, (std::vector<std::string>{"boom"}));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(other->getPosition(), (Vec2{5, 5}));
}

TEST_F(ActionsTest, TimeScaleSpeedsActionsUp) {
    app.director().getScheduler().setTimeScale(2);
    node->runAction(MoveTo::create(1, {10, 0}));
    app.step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
}

}  // namespace
