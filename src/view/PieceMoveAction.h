#pragma once
// One action for a piece's whole move: its eased segments, the scale pulse
// beside them and the call at the end. It steps the sprite exactly as the
// chain it replaces (a sequence of eased moves, in a spawn with a sequence
// of two scales, then a call), frame for frame and bit for bit, without the
// nine nested actions a piece's move would build, step and free.

#include <functional>
#include <vector>

#include "board/BoardViewPort.h"
#include "engine/action.h"
#include "engine/geometry.h"

class PieceMoveAction : public engine::ActionInterval {
public:
    static engine::RefPtr<PieceMoveAction> create(const GoodsMoveAction& move, std::function<void()> onEnd);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    // One step of a lane: a move to `to` (eased) or a scale to `to` (x, y).
    struct Step {
        enum class Kind { Move, Scale } kind = Kind::Move;
        engine::Vec2 to;
        float duration = 0;
        GoodsMoveSegment::Ease ease = GoodsMoveSegment::Ease::None;
        float rate = 1;
    };
    // Steps played one after another, with the timing of a sequence.
    struct Lane {
        std::vector<Step> steps;
        float duration = 0;
        std::size_t current = 0;
        float currentStart = 0, currentEnd = 0;
        bool currentStarted = false;
        engine::Vec2 from;  // the running step's start value
        void start();
    };

    PieceMoveAction(Lane moves, Lane pulse, bool hasPulse, float bodyDuration, std::function<void()> onEnd);
    void updateBody(float t);
    void updateLane(Lane& lane, float t);
    void startStep(Lane& lane);
    void applyStep(const Lane& lane, float t);

    Lane moves_, pulse_;
    bool hasPulse_;
    float bodyDuration_;
    bool bodyStarted_ = false, bodyDone_ = false;
    bool movesDone_ = false, pulseDone_ = false;
    std::function<void()> onEnd_;
    bool ended_ = false;
};
