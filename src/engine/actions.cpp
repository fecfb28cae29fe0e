/*
 * Turns a progress value from 0 to 1 into changes on a node. The plain actions record the node's
 * state when they start and set it anew from that record at each update. The composite actions
 * hold inner actions and call their start, update and stop themselves, and except in RepeatForever
 * the inner action's own step is not used. An inner update can run a call-back that stops the
 * whole composite, which clears target_, so the composites look at target_ again before they go
 * on.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/easing.h"
#include "engine/errors.h"
#include "engine/node.h"

namespace engine {

namespace {
// Slack for float rounding when a step or round is tested for its end: seconds in Sequence and
// Spawn, a fraction of a round in Repeat.
constexpr float kEps = 1e-5f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// ---- MoveTo, MoveBy, BezierTo ----

RefPtr<MoveTo> MoveTo::create(float d, const Vec2& p) { return RefPtr<MoveTo>(new MoveTo(d, p)); }
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
void MoveTo::update(float t) {
    // The end is set as given, since start_ + (end_ - start_) can miss it by a rounding error.
    if (target_) target_->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

RefPtr<MoveBy> MoveBy::create(float d, const Vec2& delta) { return RefPtr<MoveBy>(new MoveBy(d, delta)); }
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
// Works from the recorded start, not from the current position. A position set by other code
// meanwhile is overwritten at the next update, so two of these on one node do not add up.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

RefPtr<BezierTo> BezierTo::create(float d, const BezierConfig& c) { return RefPtr<BezierTo>(new BezierTo(d, c)); }
void BezierTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
void BezierTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setPosition(config_.endPosition);
        return;
    }
    float u = 1 - t;
    // The four weights sum to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    target_->setPosition(start_ * w0 + config_.controlPoint_1 * w1 + config_.controlPoint_2 * w2 +
                         config_.endPosition * w3);
}

// ---- ScaleTo, ScaleBy ----

RefPtr<ScaleTo> ScaleTo::create(float d, float s) { return RefPtr<ScaleTo>(new ScaleTo(d, s, s)); }
RefPtr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return RefPtr<ScaleTo>(new ScaleTo(d, sx, sy)); }
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

RefPtr<ScaleBy> ScaleBy::create(float d, float s) { return create(d, s, s); }
RefPtr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    RefPtr<ScaleBy> a(new ScaleBy(d, sx, sy));
    a->byX_ = sx;
    a->byY_ = sy;
    return a;
}
// The end scale is worked out anew at each start, from the scale found then: a node at 2 with a
// factor of 1.5 goes to 3, and a second run takes it to 4.5. ScaleTo::update does the blending.
void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// ---- RotateTo, RotateBy ----

RefPtr<RotateTo> RotateTo::create(float d, float deg) { return RefPtr<RotateTo>(new RotateTo(d, deg)); }
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
    // fmod keeps the sign, so the difference lies within 360 either way and one correction brings
    // it to 180 or less. From 350 to 10 the difference is -340, which becomes 20, and the node
    // ends at 370 rather than 10.
    diff_ = std::fmod(end_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RefPtr<RotateBy> RotateBy::create(float d, float deg) { return RefPtr<RotateBy>(new RotateBy(d, deg)); }
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
}
// The angle is not shortened as in RotateTo: a delta of 720 makes two full turns.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// ---- fades and tint ----

RefPtr<FadeTo> FadeTo::create(float d, int o) { return RefPtr<FadeTo>(new FadeTo(d, std::clamp(o, 0, 255))); }
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(static_cast<int>(std::lround(lerp(start_, end_, t))));
}
// Starts from the opacity the node has, not from 0, so a node already at 255 shows no change.
RefPtr<FadeIn> FadeIn::create(float d) { return RefPtr<FadeIn>(new FadeIn(d, 255)); }
RefPtr<FadeOut> FadeOut::create(float d) { return RefPtr<FadeOut>(new FadeOut(d, 0)); }

RefPtr<TintTo> TintTo::create(float d, const Color3B& c) { return RefPtr<TintTo>(new TintTo(d, c)); }
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    // Blends in float, so a falling channel cannot wrap: 200 to 100 gives 150 half way.
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(lerp(a, b, t)));
    };
    target_->setColor({mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b)});
}

RefPtr<DelayTime> DelayTime::create(float d) { return RefPtr<DelayTime>(new DelayTime(d)); }

// ---- instants ----

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) { return RefPtr<CallFunc>(new CallFunc(std::move(fn))); }
void CallFunc::execute() {
    if (fn_) guard("action call-back", fn_);
}

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return RefPtr<CallFuncN>(new CallFuncN(std::move(fn)));
}
void CallFuncN::execute() {
    // Keeps the node alive until the call-back returns, even if the call-back lets go of the last
    // other hold on it.
    RefPtr<Node> node(target_);
    if (fn_) guard("action call-back", [&] { fn_(node.get()); });
}

RefPtr<Show> Show::create() { return RefPtr<Show>(new Show()); }
void Show::execute() {
    if (target_) target_->setVisible(true);
}
RefPtr<Hide> Hide::create() { return RefPtr<Hide>(new Hide()); }
void Hide::execute() {
    if (target_) target_->setVisible(false);
}
RefPtr<RemoveSelf> RemoveSelf::create() { return RefPtr<RemoveSelf>(new RemoveSelf()); }
void RemoveSelf::execute() {
    // The local hold keeps the node alive until removeFromParent has returned, and does not depend
    // on target_, which a stop during the removal would clear.
    RefPtr<Node> node(target_);
    if (node) node->removeFromParent(true);
}

// ---- Sequence ----

namespace {
float sumDurations(const std::vector<RefPtr<FiniteTimeAction>>& v) {
    float s = 0;
    for (auto& a : v) s += a ? a->getDuration() : 0;
    return s;
}
float maxDuration(const std::vector<RefPtr<FiniteTimeAction>>& v) {
    float s = 0;
    for (auto& a : v) s = std::max(s, a ? a->getDuration() : 0);
    return s;
}
// Sequence and Spawn use their entries without a null test, so nulls have to go before
// construction.
std::vector<RefPtr<FiniteTimeAction>> withoutNulls(std::vector<RefPtr<FiniteTimeAction>> v) {
    std::erase_if(v, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
    return v;
}
}  // namespace

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return RefPtr<Sequence>(new Sequence(withoutNulls(std::move(actions))));
}

// The base is initialised before actions_, so the durations are read before the vector is moved
// from.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(sumDurations(actions)), actions_(std::move(actions)) {}

// No inner action starts here. Each starts when update reaches it, and so records the node as the
// earlier steps left it.
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current_ = 0;
    currentStart_ = 0;
    currentEnd_ = actions_.empty() ? 0 : actions_.front()->getDuration();
    currentStarted_ = false;
}

// Only the running step needs a stop: earlier ones were stopped as they ended, later ones have not
// started.
void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// One call may finish several steps. With durations 0.5, 0 and 0.5 and t = 0.6, the first step
// gets its final update, the instant one fires, and the third gets (0.6 - 0.5) / 0.5 = 0.2.
void Sequence::update(float t) {
    float now = t * duration_;
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        const float start = currentStart_, end = currentEnd_;
        if (!currentStarted_) {
            currentStarted_ = true;
            a->startWithTarget(target_);
        }
        // The test on t finishes all remaining steps at the end, whatever rounding did to their
        // sums.
        if (t >= 1 || now >= end - kEps) {
            a->update(1);
            if (!target_) return;  // a call-back stopped this sequence
            a->stop();
            currentStarted_ = false;
            // The same sums as the duration's, in the same order.
            if (++current_ < actions_.size()) {
                currentStart_ = end;
                currentEnd_ = end + actions_[current_]->getDuration();
            }
            continue;
        }
        // A step may end up to kEps early, which leaves now just short of the next start; the
        // progress would be negative. Past this line now lies between start and end, so the
        // divisor is above zero.
        if (now < start) return;
        a->update((now - start) / (end - start));
        return;
    }
}

// ---- Spawn ----

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    return RefPtr<Spawn>(new Spawn(withoutNulls(std::move(actions))));
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(maxDuration(actions)), actions_(std::move(actions)) {}

// All inner actions start before the first update, so each records the node as it was before the
// group changed it.
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) {
        if (!target_) return;
        a->startWithTarget(target_);
    }
}

// Marking all as finished keeps a second stop from reaching the inner actions again. Before the
// first start finished_ is empty, hence the size test.
void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    }
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    float now = t * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        float d = a->getDuration();
        // Shorter actions end at their own time: in a group of 1 s, one of 0.25 s is at 0.4 when t
        // = 0.1. The test for d <= 0 makes instant actions fire at the first update and keeps the
        // division below from a zero.
        bool end = t >= 1 || d <= 0 || now >= d - kEps;
        a->update(end ? 1 : now / d);
        // The stop of the group has already stopped this action, so it must not be stopped again
        // below.
        if (!target_) return;
        if (end) {
            finished_[i] = true;
            a->stop();
        }
    }
}

// ---- Repeat, RepeatForever ----

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned times) {
    return RefPtr<Repeat>(new Repeat(std::move(action), times));
}

// The duration is read from `a` in the base, before inner_ takes it over. A null action or zero
// times gives a duration of 0, and update then runs no round.
Repeat::Repeat(RefPtr<FiniteTimeAction> a, unsigned times)
    : ActionInterval(a ? a->getDuration() * static_cast<float>(times) : 0), inner_(std::move(a)), times_(times) {}

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    rounds_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    // innerRunning_ is set only after the null test in update, so inner_ is not null here.
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// Progress is counted in rounds: with 3 times and t = 0.5 it is 1.5, so the first round is
// finished and the second gets 0.5. Each round starts the inner action afresh, so a MoveBy of 10
// run 3 times moves the node by 30.
void Repeat::update(float t) {
    if (!inner_) return;
    float rounds = t * static_cast<float>(times_);
    while (target_ && rounds_ < times_) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
        }
        if (t >= 1 || rounds >= static_cast<float>(rounds_ + 1) - kEps) {
            inner_->update(1);
            if (!target_) return;
            inner_->stop();
            innerRunning_ = false;
            ++rounds_;
            continue;
        }
        inner_->update(rounds - static_cast<float>(rounds_));
        return;
    }
}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<ActionInterval> action) {
    return RefPtr<RepeatForever>(new RepeatForever(std::move(action)));
}

// This is not a FiniteTimeAction, so it cannot be put into a Sequence, Spawn or Repeat. It runs on
// its own until it is stopped.
void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

void RepeatForever::stop() {
    if (inner_ && target_) inner_->stop();
    Action::stop();
}

// Uses the inner action's step, not its update, because the inner elapsed time decides when a
// round ends.
void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    inner_->step(dt);
    if (!target_) return;
    if (inner_->isDone()) {
        // Read before the restart, which sets the elapsed time to 0. A 1 s round that reaches 1.03
        // s starts the next one at 0.03 s; an excess of 2.5 s is cut to 0.999 s.
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // Long frames carry over, but one round per frame at most.
        if (over > 0 && inner_->getDuration() > 0) inner_->step(std::min(over, inner_->getDuration() * 0.999f));
    }
}

// ---- easing ----

ActionEase::ActionEase(RefPtr<ActionInterval> inner, float rate)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)), rate_(rate) {}

void ActionEase::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

// Passing the stop on lets a wrapped Sequence or Spawn stop the steps it has running. The target_
// test keeps a second stop from reaching the inner action.
void ActionEase::stop() {
    if (inner_ && target_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so the inner action gets exactly 1 and takes its own end branch,
    // such as the exact end position in MoveTo.
    if (inner_) inner_->update(t >= 1 ? 1 : ease(t));
}

RefPtr<EaseIn> EaseIn::create(RefPtr<ActionInterval> a, float rate) { return RefPtr<EaseIn>(new EaseIn(std::move(a), rate)); }
// Only the progress is bent. The duration stays that of the inner action, so easing a step does
// not shift the later steps of a Sequence.
float EaseIn::ease(float t) const { return easeInAtRate(t, rate_); }

RefPtr<EaseOut> EaseOut::create(RefPtr<ActionInterval> a, float rate) {
    return RefPtr<EaseOut>(new EaseOut(std::move(a), rate));
}
float EaseOut::ease(float t) const { return easeOutAtRate(t, rate_); }

RefPtr<EaseInOut> EaseInOut::create(RefPtr<ActionInterval> a, float rate) {
    return RefPtr<EaseInOut>(new EaseInOut(std::move(a), rate));
}
float EaseInOut::ease(float t) const { return easeInOutAtRate(t, rate_); }

}  // namespace engine
