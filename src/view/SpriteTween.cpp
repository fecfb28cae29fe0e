/*
 * Drives one sprite through moves, curves and scales kept as a flat list of steps, with one or two
 * lanes that are ranges of that list. The factories gather the steps and lanes, and the
 * constructor copies both into the tween. On a frame, update() finds the time within the body,
 * updateBody() the progress of a lane, and updateLane() that of the running step. A step in a
 * sequence reads its start value as it begins; a bare lane reads it once, as the body starts. The
 * end call comes once per start, after the body's end.
 */
#include "view/SpriteTween.h"

#include <algorithm>

#include "engine/easing.h"
#include "engine/errors.h"
#include "engine/node.h"

namespace {

// The engine's tolerance for a step that has reached its end.
constexpr float kEps = 1e-5f;

float spanOf(double seconds) {
    const auto d = static_cast<float>(seconds);
    return d < 0 ? 0 : d;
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

// Splits one list into ranges: five steps with a first lane of 3 give steps 0 to 2 to the first
// lane and 3 to 4 to the second. firstLaneSize must not exceed the number of steps, since the
// subtraction is unsigned, and laneCount must not exceed kMaxLanes.
SpriteTween::Lanes SpriteTween::lanesOf(std::span<const Step> steps, std::size_t firstLaneSize,
                                        std::size_t laneCount, bool bare) {
    Lanes lanes;
    for (std::size_t i = 0; i < laneCount; ++i) {
        Lane& lane = lanes[i];
        lane.first = i == 0 ? 0 : firstLaneSize;
        lane.count = i == 0 ? firstLaneSize : steps.size() - firstLaneSize;
        lane.bare = bare;
        for (std::size_t k = 0; k < lane.count; ++k) lane.duration += steps[lane.first + k].duration;
    }
    return lanes;
}

// One list serves all callers, so a tween has to be constructed from it before the next one is
// gathered. Clearing keeps the vector's room, which spares later tweens the allocation.
std::vector<SpriteTween::Step>& SpriteTween::stepsBeingBuilt() {
    static std::vector<Step> steps;
    steps.clear();
    return steps;
}

engine::RefPtr<SpriteTween> SpriteTween::pieceMove(const GoodsMoveAction& move, std::function<void()> onEnd) {
    std::vector<Step>& steps = stepsBeingBuilt();
    for (const auto& seg : move.moves)
        steps.push_back(stepOf(Step::Kind::Move, seg.to, spanOf(seg.duration), seg.ease, static_cast<float>(seg.rate)));
    // Counted before the pulse is added, since this number marks where the second lane begins.
    const std::size_t moves = steps.size();
    if (move.hasPulse) {
        const auto peak = static_cast<float>(move.pulse.peak);
        steps.push_back(scaleStep(peak, spanOf(move.pulse.upTime)));
        steps.push_back(scaleStep(1.0f, spanOf(move.pulse.downTime)));
    }
    const std::size_t laneCount = move.hasPulse ? 2 : 1;
    const Lanes lanes = lanesOf(steps, moves, laneCount, false);
    return engine::RefPtr<SpriteTween>(new SpriteTween(steps, lanes, laneCount, std::move(onEnd)));
}

engine::RefPtr<SpriteTween> SpriteTween::flight(float time, const engine::Vec2& control1, const engine::Vec2& control2,
                                                const engine::Vec2& end, float rate, float scaleTime, float scale,
                                                std::function<void()> onEnd) {
    Step curve = stepOf(Step::Kind::Curve, end, spanOf(time), GoodsMoveSegment::Ease::InOut, rate);
    curve.control1 = control1;
    curve.control2 = control2;
    const std::array<Step, 2> steps{curve, scaleStep(scale, spanOf(scaleTime))};
    // Both lanes are bare, which asks for exactly one step in each. With a time of 0.5 s and a
    // scaleTime of 0.2 s the body lasts 0.5 s, and the scale rests at its end value for the last
    // 0.3 s.
    const Lanes lanes = lanesOf(steps, 1, 2, true);
    return engine::RefPtr<SpriteTween>(new SpriteTween(steps, lanes, 2, std::move(onEnd)));
}

engine::RefPtr<SpriteTween> SpriteTween::scales(const std::vector<std::pair<float, float>>& steps,
                                                std::function<void()> onEnd) {
    std::vector<Step>& lane = stepsBeingBuilt();
    for (const auto& [time, scale] : steps) lane.push_back(scaleStep(scale, spanOf(time)));
    const Lanes lanes = lanesOf(lane, lane.size(), 1, false);
    return engine::RefPtr<SpriteTween>(new SpriteTween(lane, lanes, 1, std::move(onEnd)));
}

namespace {
// The longest lane: with more than one, they run side by side.
float bodyDurationOf(const auto& lanes, std::size_t laneCount) {
    float d = 0;
    for (std::size_t i = 0; i < laneCount; ++i) d = std::max(d, lanes[i].duration);
    return d;
}
}  // namespace

SpriteTween::SpriteTween(std::span<const Step> steps, const Lanes& lanes, std::size_t laneCount,
                         std::function<void()> onEnd)
    : engine::ActionInterval(bodyDurationOf(lanes, laneCount)), laneStore_(lanes), laneCount_(laneCount),
      bodyDuration_(bodyDurationOf(lanes, laneCount)), onEnd_(std::move(onEnd)) {
    // steps_ points into the tween's own array or its own vector, not at the caller's list, which
    // may be cleared for the next tween. The pointer holds as long as the tween stays where it was
    // built.
    if (steps.size() <= keptSteps_.size()) {
        std::copy(steps.begin(), steps.end(), keptSteps_.begin());
        steps_ = keptSteps_.data();
    } else {
        moreSteps_.assign(steps.begin(), steps.end());
        steps_ = moreSteps_.data();
    }
}

void SpriteTween::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    bodyStarted_ = bodyDone_ = ended_ = false;
}

// Runs at the first update after a start, not in startWithTarget(), so a bare lane starts from
// where the sprite is at that update.
void SpriteTween::startBody() {
    for (auto& lane : lanes()) {
        lane.current = 0;
        lane.currentStart = 0;
        lane.currentEnd = lane.count == 0 ? 0 : steps_[lane.first].duration;
        lane.currentStarted = false;
        lane.done = false;
        // updateLane() skips its step loop for a bare lane, so the start value has to be read
        // here, once current is back at 0.
        if (lane.bare) startStep(lane);
    }
}

// The body first, then the call, which ends on the same step as the body:
// its span is empty. The lanes and steps are inlined into this one function:
// it runs at every frame of every piece in motion, and the calls per lane and
// per step cost more than their work.
[[gnu::flatten]] void SpriteTween::update(float t) {
    const float now = t * duration_;
    if (!target_) return;
    if (!bodyDone_) {
        if (!bodyStarted_) {
            bodyStarted_ = true;
            startBody();
        }
        if (!(t >= 1 || now >= bodyDuration_ - kEps)) {
            // Here now is at least 0 and below bodyDuration_ - kEps, so the divisor is above zero.
            if (now >= 0) updateBody(now / bodyDuration_);
            return;
        }
        updateBody(1);
        // If the target went away during the body's last step, the end call is not made.
        if (!target_) return;
        bodyDone_ = true;
    }
    if (ended_) return;
    // Marked before the call, so that an update from within the call-back does not repeat it.
    ended_ = true;
    if (onEnd_) engine::guard("action call-back", onEnd_);
}

void SpriteTween::updateBody(float t) {
    if (laneCount_ == 1) {
        updateLane(lanes().front(), t);
        return;
    }
    // The lanes side by side; each ends on its own span.
    const float now = t * bodyDuration_;
    for (auto& lane : lanes()) {
        if (lane.done || !target_) continue;
        const float d = lane.duration;
        // A lane shorter than the body gets its final 1 once and is then skipped, so it no longer
        // writes to the sprite. The d <= 0 test also covers a lane without steps, whose span would
        // be a zero divisor.
        const bool end = t >= 1 || d <= 0 || now >= d - kEps;
        updateLane(lane, end ? 1 : now / d);
        if (end) lane.done = true;
    }
}

void SpriteTween::updateLane(Lane& lane, float t) {
    if (lane.bare) {
        // A bare lane is as long as its one step, so the lane's progress is already the step's.
        applyStep(lane, t);
        return;
    }
    const float now = t * lane.duration;
    // A long frame can pass several steps, and each is first set to its exact end, from which the
    // next one starts. With steps of 0.1 s and 0.1 s, a lane time of 0.15 s finishes the first and
    // puts the second at one half.
    while (target_ && lane.current < lane.count) {
        const float start = lane.currentStart, end = lane.currentEnd;
        if (!lane.currentStarted) {
            lane.currentStarted = true;
            startStep(lane);
        }
        if (t >= 1 || now >= end - kEps) {
            applyStep(lane, 1);
            lane.currentStarted = false;
            if (++lane.current < lane.count) {
                lane.currentStart = end;
                lane.currentEnd = end + stepAt(lane).duration;
            }
            continue;
        }
        // Ending a step up to kEps early can put now just before the next start; the step then
        // waits instead of taking a negative progress.
        if (now < start) return;
        applyStep(lane, (now - start) / (end - start));
        return;
    }
}

void SpriteTween::startStep(Lane& lane) {
    if (stepAt(lane).kind == Step::Kind::Scale)
        lane.from = {target_->getScaleX(), target_->getScaleY()};
    else
        lane.from = target_->getPosition();
}

void SpriteTween::applyStep(const Lane& lane, float t) {
    const Step& s = stepAt(lane);
    if (s.kind == Step::Kind::Scale) {
        target_->setScale(lerp(lane.from.x, s.to.x, t), lerp(lane.from.y, s.to.y, t));
        return;
    }
    // Scales have returned above, so easing bends only moves and curves. A t of 1 stays as it is,
    // so the end test below still sees it.
    if (t < 1 && s.ease == GoodsMoveSegment::Ease::InOut) t = engine::easeInOutAtRate(t, s.rate);
    else if (t < 1 && s.ease == GoodsMoveSegment::Ease::Out) t = engine::easeOutAtRate(t, s.rate);
    if (t >= 1) {
        target_->setPosition(s.to);
        return;
    }
    if (s.kind == Step::Kind::Move) {
        target_->setPosition(lane.from + (s.to - lane.from) * t);
        return;
    }
    // The cubic Bezier weights of the start, the two control points and the end; they add up to 1.
    // At t 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float u = 1 - t;
    const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    target_->setPosition(lane.from * w0 + s.control1 * w1 + s.control2 * w2 + s.to * w3);
}
