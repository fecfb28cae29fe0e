/*
 * Sends the director at most one touch a frame from a queue, and asks touchTowardTheWin for the
 * next input once the queue is empty and the pause is over. Queued touches go out before the win
 * screen is looked for, so a press that was sent is still followed by its release.
 */
#include "testkit/WinPlayer.h"

#include <optional>

#include "engine/director.h"
#include "screens/FruitGameGotLayer.h"
#include "stage/TestStage.h"
#include "testkit/GamePlayerTouches.h"
#include "testkit/OnScreen.h"

namespace {

constexpr double kPlayerPause = 0.5;  // game seconds between a player's inputs

}  // namespace

bool WinPlayer::beforeFrame() {
    engine::Director& director = engine::Director::getInstance();
    if (!touches_.empty()) {
        director.queueTouch(touches_.front().first, 0, touches_.front().second);
        touches_.erase(touches_.begin());
        return false;
    }
    if (onScreen<FruitGameGotLayer>()) return true;
    if (!G_testStage || director.getTotalTime() < nextInputAt_) return false;
    const std::optional<ScreenTouch> touch = touchTowardTheWin(*G_testStage);
    if (!touch) return false;
    if (touch->drag) {
        queueDrag(touch->from, touch->to);
    } else {
        touches_.push_back({engine::TouchPhase::Began, touch->from});
        touches_.push_back({engine::TouchPhase::Ended, touch->from});
    }
    // The pause counts from the frame that fills the queue, so the frames that send the touches
    // are part of it.
    nextInputAt_ = director.getTotalTime() + kPlayerPause;
    return false;
}

// Takes three frames to play out: press, move, release.
void WinPlayer::queueDrag(engine::Vec2 from, engine::Vec2 to) {
    touches_.push_back({engine::TouchPhase::Began, from});
    touches_.push_back({engine::TouchPhase::Moved, to});
    touches_.push_back({engine::TouchPhase::Ended, to});
}
