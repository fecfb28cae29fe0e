#include "view/SpriteTween.h"

#include <algorithm>
#include <cmath>

#include "engine/errors.h"
#include "engine/node.h"

namespace {

// The engine's tolerance for a step that has reached its end.
constexpr float kEps = 1e-5f;

float spanOf(double seconds) {
    const auto d = static_cast<float>(seconds);
    return d < 0 ? 0 : d;
}

float easeOut(float t, float rate) { return rate == 0 ? 1 : std::pow(t, 1 / rate); }

float easeInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

SpriteTween::Step SpriteTween::stepOf(Step::Kind kind, engine::Vec2 to, float duration, GoodsMoveSegment::Ease ease,
                                      float rate) {
    Step s;
    s.kind = kind;
    s.to = to;
    s.duration = duration;
    s.ease = ease;
    s.rate = rate;
    return s;
}

SpriteTween::Step SpriteTween::scaleStep(float scale, float duration) {
    return stepOf(Step::Kind::Scale, {scale, scale}, duration);
}

SpriteTween::Lane SpriteTween::laneOf(std::vector<Step> steps, bool bare) {
    Lane lane;
    lane.steps = std::move(steps);
    lane.bare = bare;
    for (const auto& s : lane.steps) lane.duration += s.duration;
    return lane;
}

engine::RefPtr<SpriteTween> SpriteTween::pieceMove(const GoodsMoveAction& move, std::function<void()> onEnd) {
    std::vector<Step> moves;
    for (const auto& seg : move.moves)
        moves.push_back(stepOf(Step::Kind::Move, seg.to, spanOf(seg.duration), seg.ease, static_cast<float>(seg.rate)));
    std::vector<Lane> lanes{laneOf(std::move(moves))};
    if (move.hasPulse) {
        const auto peak = static_cast<float>(move.pulse.peak);
        lanes.push_back(laneOf({scaleStep(peak, spanOf(move.pulse.upTime)), scaleStep(1.0f, spanOf(move.pulse.downTime))}));
    }
    return engine::RefPtr<SpriteTween>(new SpriteTween(std::move(lanes), move.hasPulse, std::move(onEnd)));
}

engine::RefPtr<SpriteTween> SpriteTween::flight(float time, const engine::Vec2& control1, const engine::Vec2& control2,
                                                const engine::Vec2& end, float rate, float scaleTime, float scale,
                                                std::function<void()> onEnd) {
    Step curve = stepOf(Step::Kind::Curve, end, spanOf(time), GoodsMoveSegment::Ease::InOut, rate);
    curve.control1 = control1;
    curve.control2 = control2;
    std::vector<Lane> lanes{laneOf({curve}, true), laneOf({scaleStep(scale, spanOf(scaleTime))}, true)};
    return engine::RefPtr<SpriteTween>(new SpriteTween(std::move(lanes), true, std::move(onEnd)));
}

engine::RefPtr<SpriteTween> SpriteTween::scales(const std::vector<std::pair<float, float>>& steps,
                                                std::function<void()> onEnd) {
    std::vector<Step> lane;
    for (const auto& [time, scale] : steps) lane.push_back(scaleStep(scale, spanOf(time)));
    return engine::RefPtr<SpriteTween>(new SpriteTween({laneOf(std::move(lane))}, false, std::move(onEnd)));
}

namespace {
float bodyDurationOf(const auto& lanes, bool spawned) {
    if (!spawned) return lanes.front().duration;
    float d = 0;
    for (const auto& lane : lanes) d = std::max(d, lane.duration);
    return d;
}
}  // namespace

SpriteTween::SpriteTween(std::vector<Lane> lanes, bool spawned, std::function<void()> onEnd)
    : engine::ActionInterval(bodyDurationOf(lanes, spawned)), lanes_(std::move(lanes)), spawned_(spawned),
      bodyDuration_(bodyDurationOf(lanes_, spawned)), onEnd_(std::move(onEnd)) {}

void SpriteTween::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    bodyStarted_ = bodyDone_ = ended_ = false;
}

void SpriteTween::startBody() {
    for (auto& lane : lanes_) {
        lane.current = 0;
        lane.currentStart = 0;
        lane.currentEnd = lane.steps.empty() ? 0 : lane.steps.front().duration;
        lane.currentStarted = false;
        lane.done = false;
        if (lane.bare) startStep(lane);
    }
}

// The body first, then the call, which ends on the same step as the body:
// its span is empty.
void SpriteTween::update(float t) {
    const float now = t * duration_;
    if (!target_) return;
    if (!bodyDone_) {
        if (!bodyStarted_) {
            bodyStarted_ = true;
            startBody();
        }
        if (!(t >= 1 || now >= bodyDuration_ - kEps)) {
            if (now >= 0) updateBody(now / bodyDuration_);
            return;
        }
        updateBody(1);
        if (!target_) return;
        bodyDone_ = true;
    }
    if (ended_) return;
    ended_ = true;
    if (onEnd_) engine::guard("action call-back", onEnd_);
}

void SpriteTween::updateBody(float t) {
    if (!spawned_) {
        updateLane(lanes_.front(), t);
        return;
    }
    // The lanes side by side; each ends on its own span.
    const float now = t * bodyDuration_;
    for (auto& lane : lanes_) {
        if (lane.done || !target_) continue;
        const float d = lane.duration;
        const bool end = t >= 1 || d <= 0 || now >= d - kEps;
        updateLane(lane, end ? 1 : now / d);
        if (end) lane.done = true;
    }
}

void SpriteTween::updateLane(Lane& lane, float t) {
    if (lane.bare) {
        applyStep(lane, t);
        return;
    }
    const float now = t * lane.duration;
    while (target_ && lane.current < lane.steps.size()) {
        const float start = lane.currentStart, end = lane.currentEnd;
        if (!lane.currentStarted) {
            lane.currentStarted = true;
            startStep(lane);
        }
        if (t >= 1 || now >= end - kEps) {
            applyStep(lane, 1);
            lane.currentStarted = false;
            if (++lane.current < lane.steps.size()) {
                lane.currentStart = end;
                lane.currentEnd = end + lane.steps[lane.current].duration;
            }
            continue;
        }
        if (now < start) return;
        applyStep(lane, (now - start) / (end - start));
        return;
    }
}

void SpriteTween::startStep(Lane& lane) {
    if (lane.steps[lane.current].kind == Step::Kind::Scale)
        lane.from = {target_->getScaleX(), target_->getScaleY()};
    else
        lane.from = target_->getPosition();
}

void SpriteTween::applyStep(const Lane& lane, float t) {
    const Step& s = lane.steps[lane.current];
    if (s.kind == Step::Kind::Scale) {
        target_->setScale(lerp(lane.from.x, s.to.x, t), lerp(lane.from.y, s.to.y, t));
        return;
    }
    if (t < 1 && s.ease == GoodsMoveSegment::Ease::InOut) t = easeInOut(t, s.rate);
    else if (t < 1 && s.ease == GoodsMoveSegment::Ease::Out) t = easeOut(t, s.rate);
    if (t >= 1) {
        target_->setPosition(s.to);
        return;
    }
    if (s.kind == Step::Kind::Move) {
        target_->setPosition(lane.from + (s.to - lane.from) * t);
        return;
    }
    const float u = 1 - t;
    const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    target_->setPosition(lane.from * w0 + s.control1 * w1 + s.control2 * w2 + s.to * w3);
}
