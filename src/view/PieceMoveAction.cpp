/*
 * Plays a piece's move from two lanes of steps, positions in one and the scale pulse in the other,
 * inside a single action. Progress is narrowed on its way down: update() finds the time within the
 * body, updateBody() the progress of a lane, and updateLane() the progress of the running step. A
 * step reads its start value from the sprite as it begins, so it goes on from wherever the step
 * before left it. The end call comes once per start, after the body has reached its end.
 */
#include "view/PieceMoveAction.h"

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

// At rate 2 a quarter of the time gives pow(0.25, 0.5) = 0.5 of the way. Rate 0 would divide by
// zero and counts as arrived.
float easeOut(float t, float rate) { return rate == 0 ? 1 : std::pow(t, 1 / rate); }

// The halves mirror each other: at rate 2, t 0.25 gives 0.5 * 0.5^2 = 0.125 and t 0.75 gives
// 0.875.
float easeInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

engine::RefPtr<PieceMoveAction> PieceMoveAction::create(const GoodsMoveAction& move, std::function<void()> onEnd) {
    Lane moves;
    for (const auto& seg : move.moves)
        moves.steps.push_back({Step::Kind::Move, seg.to, spanOf(seg.duration), seg.ease, static_cast<float>(seg.rate)});
    for (const auto& s : moves.steps) moves.duration += s.duration;

    Lane pulse;
    if (move.hasPulse) {
        const auto peak = static_cast<float>(move.pulse.peak);
        pulse.steps.push_back({Step::Kind::Scale, {peak, peak}, spanOf(move.pulse.upTime)});
        pulse.steps.push_back({Step::Kind::Scale, {1.0f, 1.0f}, spanOf(move.pulse.downTime)});
        for (const auto& s : pulse.steps) pulse.duration += s.duration;
    }
    float body = moves.duration;
    if (move.hasPulse) body = std::max(std::max(0.0f, moves.duration), pulse.duration);
    return engine::RefPtr<PieceMoveAction>(
        new PieceMoveAction(std::move(moves), std::move(pulse), move.hasPulse, body, std::move(onEnd)));
}

PieceMoveAction::PieceMoveAction(Lane moves, Lane pulse, bool hasPulse, float bodyDuration, std::function<void()> onEnd)
    : engine::ActionInterval(bodyDuration), moves_(std::move(moves)), pulse_(std::move(pulse)), hasPulse_(hasPulse),
      bodyDuration_(bodyDuration), onEnd_(std::move(onEnd)) {}

void PieceMoveAction::Lane::start() {
    current = 0;
    currentStart = 0;
    currentEnd = steps.empty() ? 0 : steps.front().duration;
    currentStarted = false;
}

void PieceMoveAction::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    bodyStarted_ = bodyDone_ = ended_ = false;
}

// The body first, then the call, which ends on the same step as the body:
// its span is empty.
void PieceMoveAction::update(float t) {
    const float now = t * duration_;
    if (!target_) return;
    if (!bodyDone_) {
        if (!bodyStarted_) {
            bodyStarted_ = true;
            moves_.start();
            pulse_.start();
            movesDone_ = pulseDone_ = false;
        }
        if (!(t >= 1 || now >= bodyDuration_ - kEps)) {
            // Getting here means now is at least 0 and below bodyDuration_ - kEps, so the divisor
            // is above zero.
            if (now >= 0) updateBody(now / bodyDuration_);
            return;
        }
        updateBody(1);
        // A target lost while the body stepped ends the update here, without the end call.
        if (!target_) return;
        bodyDone_ = true;
    }
    if (ended_) return;
    // Set before the call, so an update made from inside it cannot call a second time.
    ended_ = true;
    if (onEnd_) engine::guard("action call-back", onEnd_);
}

void PieceMoveAction::updateBody(float t) {
    if (!hasPulse_) {
        updateLane(moves_, t);
        return;
    }
    // Both lanes side by side; each ends on its own span.
    const float now = t * bodyDuration_;
    for (auto [lane, done] : {std::pair{&moves_, &movesDone_}, std::pair{&pulse_, &pulseDone_}}) {
        if (*done || !target_) continue;
        const float d = lane->duration;
        // With moves of 0.3 s beside a pulse of 0.5 s, t 0.6 is 0.3 s: the moves end while the
        // pulse stands at 0.6. A lane without length ends at once, which also keeps now / d from
        // dividing by zero.
        const bool end = t >= 1 || d <= 0 || now >= d - kEps;
        updateLane(*lane, end ? 1 : now / d);
        if (end) *done = true;
    }
}

void PieceMoveAction::updateLane(Lane& lane, float t) {
    const float now = t * lane.duration;
    // One call can finish several steps. With steps of 0.1 s and 0.2 s, a lane time of 0.15 s sets
    // the first to its end and the second, running from 0.1 to 0.3, to a quarter.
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
        // The step before may end up to kEps early, which leaves now just short of this start;
        // waiting avoids a negative progress.
        if (now < start) return;
        applyStep(lane, (now - start) / (end - start));
        return;
    }
}

void PieceMoveAction::startStep(Lane& lane) {
    if (lane.steps[lane.current].kind == Step::Kind::Move)
        lane.from = target_->getPosition();
    else
        lane.from = {target_->getScaleX(), target_->getScaleY()};
}

void PieceMoveAction::applyStep(const Lane& lane, float t) {
    const Step& s = lane.steps[lane.current];
    if (s.kind == Step::Kind::Scale) {
        target_->setScale(lerp(lane.from.x, s.to.x, t), lerp(lane.from.y, s.to.y, t));
        return;
    }
    if (t < 1 && s.ease == GoodsMoveSegment::Ease::InOut) t = easeInOut(t, s.rate);
    else if (t < 1 && s.ease == GoodsMoveSegment::Ease::Out) t = easeOut(t, s.rate);
    target_->setPosition(t >= 1 ? s.to : lane.from + (s.to - lane.from) * t);
}
