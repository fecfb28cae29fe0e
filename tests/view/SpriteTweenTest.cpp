// A sprite's tween runs as one action: it must place and scale the sprite on
// every frame exactly as the chain of engine actions it stands for, and call
// its end on the same frame, once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/headless_app.h"
#include "view/SpriteTween.h"

namespace {

using Ease = GoodsMoveSegment::Ease;

// The chain a move was built from before it had an action of its own.
engine::RefPtr<engine::Action> chainFor(const GoodsMoveAction& a, std::function<void()> onEnd) {
    // One step per segment, in order: a plain MoveTo, or the same MoveTo wrapped in its ease. The
    // rate matters only for the eased ones.
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
    for (const auto& seg : a.moves) {
        engine::RefPtr<engine::ActionInterval> move = engine::MoveTo::create(static_cast<float>(seg.duration), seg.to);
        if (seg.ease == Ease::InOut) move = engine::EaseInOut::create(move, static_cast<float>(seg.rate));
        else if (seg.ease == Ease::Out) move = engine::EaseOut::create(move, static_cast<float>(seg.rate));
        steps.push_back(move);
    }
    // Keeps the sequence from being built out of nothing. The cases "no moves at all" and "a pulse
    // without moves" come through here, and the end must still be called for them.
    if (steps.empty()) steps.push_back(engine::DelayTime::create(0));
    engine::RefPtr<engine::FiniteTimeAction> body = engine::Sequence::create(steps);
    // The pulse runs beside the moves, not after them, and the longer of the two sets the length:
    // moves of 0.1 s with a pulse of 0.15 + 0.2 s end at 0.35 s. It settles at scale 1, whatever
    // scale the sprite started from.
    if (a.hasPulse) {
        auto pulse = engine::Sequence::create(
            {engine::ScaleTo::create(static_cast<float>(a.pulse.upTime), static_cast<float>(a.pulse.peak)),
             engine::ScaleTo::create(static_cast<float>(a.pulse.downTime), 1.0f)});
        body = engine::Spawn::create({body, pulse});
    }
    // The call comes after the whole body, so it waits for the pulse as well as for the moves.
    return engine::Sequence::create({body, engine::CallFunc::create(std::move(onEnd))});
}

// The defaults let a row without a pulse stop after its moves.
struct MoveCase {
    std::string name;
    std::vector<GoodsMoveSegment> moves;
    bool hasPulse = false;
    GoodsScalePulse pulse{};
};

GoodsMoveAction moveOf(const MoveCase& c) {
    GoodsMoveAction a;
    a.moves = c.moves;
    a.hasPulse = c.hasPulse;
    a.pulse = c.pulse;
    return a;
}

// The order matters: the test that stops a tween midway picks the swap as cases()[1]. New rows
// belong after it.
const std::vector<MoveCase>& cases() {
    static const std::vector<MoveCase> all = {
        {"one plain move", {{{70, 140}, 0.2, Ease::None, 1}}, false, {}},
        {"a swap there and back, eased", {{{140, 70}, 0.15, Ease::InOut, 2}, {{70, 70}, 0.15, Ease::InOut, 2}}},
        {"a fall of three cells with a bounce",
         {{{70, 630}, 0.1, Ease::Out, 1.5}, {{70, 490}, 0.1, Ease::None, 1}, {{70, 350}, 0.1, Ease::None, 1},
          {{70, 360}, 0.05, Ease::Out, 2}, {{70, 350}, 0.05, Ease::InOut, 3}}},
        {"spans that are not whole frames", {{{13.5f, 7.25f}, 0.0371, Ease::InOut, 2.5}, {{-40, 900}, 0.29, Ease::Out, 0.7}}},
        {"an empty span between two moves", {{{10, 0}, 0.1, Ease::None, 1}, {{20, 0}, 0, Ease::InOut, 2}, {{30, 0}, 0.1, Ease::Out, 2}}},
        {"a span below zero", {{{10, 10}, -0.5, Ease::None, 1}, {{20, 20}, 0.1, Ease::None, 1}}},
        {"an out-ease of rate 0", {{{50, 50}, 0.2, Ease::Out, 0}}},
        {"no moves at all", {}},
        {"a pulse shorter than the moves", {{{70, 210}, 0.3, Ease::InOut, 2}}, true, {1.2, 0.1, 0.1}},
        {"a pulse longer than the moves", {{{70, 210}, 0.1, Ease::None, 1}}, true, {0.8, 0.15, 0.2}},
        {"a pulse without moves", {}, true, {1.3, 0.05, 0.05}},
        {"a pulse with empty spans", {{{5, 5}, 0.1, Ease::Out, 2}}, true, {1.1, 0, 0}},
    };
    return all;
}

// A tween made both ways: the chain and the single action.
struct TweenCase {
    std::string name;
    // Each takes the function to call at the end and builds a new action, so a case can be run
    // again at another pace.
    std::function<engine::RefPtr<engine::Action>(std::function<void()>)> chain, single;
};

std::vector<TweenCase> tweenCases() {
    std::vector<TweenCase> all;
    for (const auto& c : cases()) {
        // The lambdas below hold their own copy of the move, since they outlive this loop's
        // variable.
        const GoodsMoveAction move = moveOf(c);
        all.push_back({c.name, [move](auto end) { return chainFor(move, std::move(end)); },
                       [move](auto end) { return engine::RefPtr<engine::Action>(SpriteTween::pieceMove(move, std::move(end))); }});
    }
    // The flight's time and the scaling's time are separate, so either may be the longer one.
    struct Flight {
        std::string name;
        float time;
        engine::Vec2 c1, c2, end;
        float rate, scaleTime, scale;
    };
    // The second flight arrives after 0.2 s but scales for 0.45 s, so its end is due only at 0.45
    // s. The third has no flying time at all and still has 0.1 s of scaling to run.
    const Flight flights[] = {
        {"a flight to a goal", 0.38f, {70, 70}, {210, 400}, {320, 1000}, 3, 0.35f, 0.5f},
        {"a flight to the left, scaling longer than it flies", 0.2f, {70, 70}, {-70, 300}, {10, 900}, 3, 0.45f, 0.5f},
        {"a flight of no time", 0, {70, 70}, {0, 0}, {5, 5}, 2, 0.1f, 1.5f},
    };
    for (const auto& f : flights) {
        all.push_back({f.name,
                       [f](auto end) {
                           // The ease wraps the curve alone; the scaling beside it runs at an even
                           // pace.
                           auto flight = engine::Spawn::create(
                               {engine::EaseInOut::create(engine::BezierTo::create(f.time, {f.c1, f.c2, f.end}), f.rate),
                                engine::ScaleTo::create(f.scaleTime, f.scale)});
                           return engine::RefPtr<engine::Action>(
                               engine::Sequence::create({flight, engine::CallFunc::create(std::move(end))}));
                       },
                       [f](auto end) {
                           return engine::RefPtr<engine::Action>(
                               SpriteTween::flight(f.time, f.c1, f.c2, f.end, f.rate, f.scaleTime, f.scale, std::move(end)));
                       }});
    }
    // Pairs of time and target scale, played one after the other: up to 1.3 in 0.1 s, then down to
    // 0 in 0.3 s.
    const std::vector<std::pair<float, float>> pop = {{0.1f, 1.3f}, {0.3f, 0.0f}};
    all.push_back({"a pop that grows and vanishes",
                   [pop](auto end) {
                       std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
                       for (const auto& [time, scale] : pop) steps.push_back(engine::ScaleTo::create(time, scale));
                       return engine::RefPtr<engine::Action>(engine::Sequence::create(
                           {engine::Sequence::create(steps), engine::CallFunc::create(std::move(end))}));
                   },
                   [pop](auto end) { return engine::RefPtr<engine::Action>(SpriteTween::scales(pop, std::move(end))); }});
    return all;
}

// What one side of the comparison did. A frame of -1 means that the end has not been called.
struct TweenRun {
    engine::RefPtr<engine::Node> node = engine::Node::create();
    int endedAtFrame = -1;
    int ends = 0;
};

}  // namespace

TEST(SpriteTween, PlacesScalesAndEndsEveryFrameAsTheChainOfActions) {
    // Frames of 1/60 s, then uneven ones as a slow device gives them.
    const std::vector<std::vector<float>> paces = {
        std::vector<float>(40, 1.0f / 60),
        {0.004f, 0.031f, 0.0167f, 0.05f, 0.0009f, 0.1f, 0.02f, 0.0333f, 0.2f, 0.01f, 0.3f},
    };
    // Both paces outlast the longest tween, 0.45 s: forty even frames make about 0.67 s and the
    // uneven ones about 0.77 s. So every case has to reach its end within the run.
    for (const auto& pace : paces) {
        for (const auto& c : tweenCases()) {
            // A new app for each case, so no action or node from the case before is still around.
            engine::HeadlessApp app;
            TweenRun chain, single;
            int frame = 0;
            // Both nodes start from the same place and scale. The two scale axes differ on purpose
            // of the check: a tween that took one axis for both would drift from the chain.
            for (TweenRun* r : {&chain, &single}) {
                app.scene()->addChild(r->node);
                r->node->setPosition(70, 70);
                r->node->setScale(0.9f, 1.05f);
            }
            // The lambdas see the frame counter by reference and so record the frame on which the
            // end really came.
            chain.node->runAction(c.chain([&] { chain.endedAtFrame = frame, ++chain.ends; }));
            single.node->runAction(c.single([&] { single.endedAtFrame = frame, ++single.ends; }));
            for (const float dt : pace) {
                // Raised before the step, so an end called during the first step is recorded as
                // frame 1; 0 would mean that it was called by runAction itself.
                ++frame;
                app.step(dt);
                const auto p = chain.node->getPosition(), q = single.node->getPosition();
                // Bit for bit: the sprites must stand where they stood before.
                ASSERT_EQ(p.x, q.x) << c.name << ", frame " << frame;
                ASSERT_EQ(p.y, q.y) << c.name << ", frame " << frame;
                ASSERT_EQ(chain.node->getScaleX(), single.node->getScaleX()) << c.name << ", frame " << frame;
                ASSERT_EQ(chain.node->getScaleY(), single.node->getScaleY()) << c.name << ", frame " << frame;
                // Compared on each frame, so an end that comes a frame early or late fails right
                // there.
                ASSERT_EQ(chain.ends, single.ends) << c.name << ", frame " << frame;
            }
            // The comparison above would also hold if neither side ever ended, or both ended
            // twice; this pins the count to one.
            EXPECT_EQ(single.ends, 1) << c.name;
            EXPECT_EQ(chain.endedAtFrame, single.endedAtFrame) << c.name;
        }
    }
}

TEST(SpriteTween, StoppedBeforeItsEndItNeverCallsIt) {
    engine::HeadlessApp app;
    auto node = engine::Node::create();
    app.scene()->addChild(node);
    int ends = 0;
    // The swap has two legs of 0.15 s, 0.3 s in all, so a step of 0.1 s leaves it unfinished.
    node->runAction(SpriteTween::pieceMove(moveOf(cases()[1]), [&] { ++ends; }));
    app.step(0.1f);
    node->stopAllActions();
    const auto stoppedAt = node->getPosition();
    // Longer than the whole swap: a tween still running would finish here, call its end and move
    // the node.
    app.step(1.0f);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(node->getPosition().x, stoppedAt.x);
}

TEST(SpriteTween, AnEndThatStartsTheNextMoveOnTheSameSpriteRunsIt) {
    // The board chains a piece's moves from the end of the one before.
    engine::HeadlessApp app;
    auto node = engine::Node::create();
    app.scene()->addChild(node);
    node->setPosition(0, 0);
    int ends = 0;
    GoodsMoveAction first, second;
    // The second move keeps x at 10 and changes only y, so the final position shows that both ran:
    // x comes from the first and y from the second.
    first.moves = {{{10, 0}, 0.05, Ease::None, 1}};
    second.moves = {{{10, 30}, 0.05, Ease::None, 1}};
    // The next move is started from inside the end of the one before, while that action is still
    // being stepped on the same node. Finishing the first must not take the new one down with it.
    node->runAction(SpriteTween::pieceMove(first, [&] {
        ++ends;
        node->runAction(SpriteTween::pieceMove(second, [&] { ++ends; }));
    }));
    // Twelve frames make 0.2 s, twice the 0.1 s that the two moves need, which leaves room for the
    // frame on which one hands over to the other.
    for (int i = 0; i < 12; ++i) app.step(1.0f / 60);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(node->getPosition().x, 10);
    EXPECT_EQ(node->getPosition().y, 30);
}
