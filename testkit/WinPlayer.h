// The stage on screen played to its win as a player would (the tutorial's
// steps, then the swap for the goals still open whenever the board takes
// input), one frame at a time, so that the same driver serves a window and
// a headless run.
#pragma once

#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/touch.h"

class WinPlayer {
public:
    // Before each frame: queues that frame's touches. True once the win
    // screen stands.
    bool beforeFrame();

private:
    void queueDrag(engine::Vec2 from, engine::Vec2 to);

    // Touches still to come, one a frame.
    std::vector<std::pair<engine::TouchPhase, engine::Vec2>> touches_;
    double nextInputAt_ = 0;
};
