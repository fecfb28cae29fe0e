#pragma once
// One action for a sprite's whole tween: its moves (straight or curved,
// eased), the scales beside them and the call at the end. It steps the
// sprite exactly as the chain of engine actions it stands for (a sequence of
// eased moves, in a spawn with the scales, then a call), frame for frame and
// bit for bit, without the nested actions each piece's move or flight would
// build, step and free.

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "board/BoardViewPort.h"
#include "engine/action.h"
#include "engine/geometry.h"

class SpriteTween final : public engine::ActionInterval {
public:
    // A piece's move on the board: its segments, with its scale pulse beside them.
    static engine::RefPtr<SpriteTween> pieceMove(const GoodsMoveAction& move, std::function<void()> onEnd);
    // A collected piece's flight: a curve from where it stands to `end`, bent
    // by the two control points, eased in and out at `rate`, scaling to
    // `scale` in `scaleTime` beside it.
    static engine::RefPtr<SpriteTween> flight(float time, const engine::Vec2& control1, const engine::Vec2& control2,
                                              const engine::Vec2& end, float rate, float scaleTime, float scale,
                                              std::function<void()> onEnd);
    // Scales one after another, each {time, scale}.
    static engine::RefPtr<SpriteTween> scales(const std::vector<std::pair<float, float>>& steps, std::function<void()> onEnd);

    void startWithTarget(engine::Node* target) override;
    // A tween steps at every frame of every piece that moves or flies: its
    // update is called directly, not through the table.
    void step(float dt) override { SpriteTween::update(advance(dt)); }
    void update(float t) override;

private:
    struct Step {
        enum class Kind { Move, Curve, Scale } kind = Kind::Move;
        engine::Vec2 to;
        float duration = 0;
        GoodsMoveSegment::Ease ease = GoodsMoveSegment::Ease::None;
        float rate = 1;
        engine::Vec2 control1, control2;  // a curve's
    };
    // Steps one after another with the timing of a sequence; a lane of one
    // step run on its own (not in a sequence) is `bare`. Its steps are
    // `count` of the tween's steps from `first`.
    struct Lane {
        std::size_t first = 0, count = 0;
        bool bare = false;
        float duration = 0;
        std::size_t current = 0;
        float currentStart = 0, currentEnd = 0;
        bool currentStarted = false;
        bool done = false;
        engine::Vec2 from;  // the running step's start value
    };
    static constexpr std::size_t kMaxLanes = 2;
    using Lanes = std::array<Lane, kMaxLanes>;
    // The body is its one lane, or two side by side (a spawn).
    SpriteTween(std::span<const Step> steps, const Lanes& lanes, std::size_t laneCount, std::function<void()> onEnd);
    // The first lane takes `firstLaneSize` steps, a second one the rest.
    static Lanes lanesOf(std::span<const Step> steps, std::size_t firstLaneSize, std::size_t laneCount, bool bare);
    // An empty list to gather a new tween's steps in, kept for the next one:
    // the tween copies them into its own room.
    static std::vector<Step>& stepsBeingBuilt();
    static Step stepOf(Step::Kind kind, engine::Vec2 to, float duration,
                       GoodsMoveSegment::Ease ease = GoodsMoveSegment::Ease::None, float rate = 1);
    static Step scaleStep(float scale, float duration);
    const Step& stepAt(const Lane& lane) const { return steps_[lane.first + lane.current]; }
    std::span<Lane> lanes() { return {laneStore_.data(), laneCount_}; }
    void startBody();
    void updateBody(float t);
    void updateLane(Lane& lane, float t);
    void startStep(Lane& lane);
    void applyStep(const Lane& lane, float t);

    // Nearly every tween has three steps or fewer (a move with its pulse, a
    // flight, a pop): they are kept in the tween itself, more in a list of
    // their own; steps_ points at the ones in use.
    std::array<Step, 3> keptSteps_;
    std::vector<Step> moreSteps_;
    const Step* steps_ = nullptr;
    Lanes laneStore_;
    std::size_t laneCount_ = 0;
    float bodyDuration_;
    bool bodyStarted_ = false, bodyDone_ = false;
    std::function<void()> onEnd_;
    bool ended_ = false;
};
