#pragma once
// Base classes of timed actions. An action is built first and run later with
// Node::runAction; the ActionManager steps it once per frame with the
// scaled frame time. An action that started during a frame is stepped from
// the next action phase on (with that phase's whole dt).

#include <algorithm>

#include "engine/ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; clears the target.
    virtual void stop();
    // Not virtual: the manager asks after every step of every action.
    bool isDone() const { return done_; }
    virtual void step(float dt) = 0;
    // t runs from 0 to 1 over the action's span.
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // alive while the manager holds the action
    bool done_ = false;       // set by the kinds that end; one that never ends leaves it

private:
    int tag_ = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
};

// Runs over `duration` seconds; a duration of 0 completes at its first step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration);
    // Counts `dt` in and gives the time for update, 0 to 1; done from the
    // end on. Inline for the kinds that step many times a frame.
    float advance(float dt) {
        elapsed_ += dt;
        const bool end = elapsed_ >= endsAt_;
        const float t = (duration_ <= 0 || end) ? 1.0f : elapsed_ / duration_;
        // Set before the update: a call-back in it may start this action again.
        done_ = end;
        return std::clamp(t, 0.0f, 1.0f);
    }
    float elapsed_ = 0;

private:
    float endsAt_;  // the elapsed time that counts as the end
};

// Does its work at its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    // The effect; runs once.
    virtual void execute() = 0;

protected:
    ActionInstant() : FiniteTimeAction(0) {}
};

}  // namespace engine
