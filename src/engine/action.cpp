/*
 * Gives actions their shared life cycle: a start resets the time and done state so that one object
 * can run again, a step turns frame time into progress for update, and a stop lets go of the
 * target.
 */
#include "engine/action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() { target_ = nullptr; }
void Action::update(float) {}

// Frame times do not add up exactly (60 x 1/60 < 1 in float).
ActionInterval::ActionInterval(float duration)
    : FiniteTimeAction(duration), endsAt_(duration_ - 1e-5f * std::max(1.0f, duration_)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) { update(advance(dt)); }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) { update(1); }

// An enclosing action calls this directly, without step, so the once-only test sits here. done_ is
// set first, so an update from within execute does nothing.
void ActionInstant::update(float) {
    if (done_) return;
    done_ = true;
    execute();
}

}  // namespace engine
