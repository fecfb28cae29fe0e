#pragma once
// The timed actions the game uses. Build with T::create(...), run with
// Node::runAction. Frame animation, progress and label count-up actions
// live beside the node kinds they drive.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    MoveTo(float d, Vec2 end) : ActionInterval(d), end_(end) {}
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 start_, delta_;
};

struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// Cubic Bezier from the current position; all points absolute.
class BezierTo : public ActionInterval {
public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    BezierTo(float d, BezierConfig c) : ActionInterval(d), config_(c) {}
    BezierConfig config_;
    Vec2 start_;
};

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float scale);
    static RefPtr<ScaleBy> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
protected:
    using ScaleTo::ScaleTo;
    float byX_ = 1, byY_ = 1;
};

// Degrees, clockwise positive; takes the shorter way round.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    RotateTo(float d, float deg) : ActionInterval(d), end_(deg) {}
    float start_ = 0, end_, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    RotateBy(float d, float deg) : ActionInterval(d), delta_(deg) {}
    float start_ = 0, delta_;
};

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, int opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    FadeTo(float d, int o) : ActionInterval(d), end_(static_cast<float>(o)) {}
    float start_ = 255, end_;
};

class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
protected:
    using FadeTo::FadeTo;
};

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
protected:
    using FadeTo::FadeTo;
};

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    TintTo(float d, Color3B c) : ActionInterval(d), end_(c) {}
    Color3B start_, end_;
};

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
protected:
    using ActionInterval::ActionInterval;
};

// Runs the function through the error hook: a throwing call-back ends
// itself, the action around it goes on.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    void execute() override;
protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Like CallFunc, handing over the node that runs it.
class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
    void execute() override;
protected:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    void execute() override;
};

// Removes the target from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create();
    void execute() override;
};

// Runs its actions one after another; instant ones fire when reached.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
protected:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0;  // first action not finished
    float currentStart_ = 0, currentEnd_ = 0;  // its span within the sequence
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
protected:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<char> finished_;  // not vector<bool>: read for every action at every step
};

class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
protected:
    Repeat(RefPtr<FiniteTimeAction> a, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned rounds_ = 0;  // rounds finished
    bool innerRunning_ = false;
};

// Never done; carries time left over from one round into the next.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<ActionInterval> action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
protected:
    explicit RepeatForever(RefPtr<ActionInterval> a) : inner_(std::move(a)) {}
    RefPtr<ActionInterval> inner_;
};

// Rate easings over an inner action: in t^r, out t^(1/r),
// in-out 0.5(2t)^r for the first half, mirrored for the second.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;
protected:
    ActionEase(RefPtr<ActionInterval> inner, float rate);
    RefPtr<ActionInterval> inner_;
    float rate_;
};

class EaseIn : public ActionEase {
public:
    static RefPtr<EaseIn> create(RefPtr<ActionInterval> action, float rate);
    float ease(float t) const override;
protected:
    using ActionEase::ActionEase;
};

class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(RefPtr<ActionInterval> action, float rate);
    float ease(float t) const override;
protected:
    using ActionEase::ActionEase;
};

class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(RefPtr<ActionInterval> action, float rate);
    float ease(float t) const override;
protected:
    using ActionEase::ActionEase;
};

}  // namespace engine
