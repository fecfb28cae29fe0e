// The scripted play-through of the frame report: start-up, the level start
// that greets a new player, stage 1 played to its win, the way back to the
// map, a scroll over the whole level map and a shop dialog. It runs one
// frame at a time (its input reaches the next step), so the same script
// drives a headless run and a window.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace framereport {

struct PhaseFrames {
    std::string name;
    int frames = 0;
    double worstMs = 0;         // wall time of the longest frame
    double worstThreadMs = 0;   // the game thread's processor time, its longest frame
    double totalMs = 0;
    double residentMb = 0;      // the process's resident memory after its last frame
    int decodedOnTheSpot = 0;   // images the game thread decoded itself
    double worstDecodeMs = 0;   // the most a frame spent decoding or waiting for a decode
};

class PlayThrough {
public:
    // The whole game from its start-up, or stage 1 opened on its own (see
    // StageAlone): its first frames, its moves and its win screen.
    enum class Script { WholeGame, StageAlone };
    PlayThrough(std::chrono::steady_clock::time_point launched, Script script);
    // Prints each frame whose game thread time passes `ms` as it ends.
    void printFramesOver(double ms) { printOver_ = ms; }

    // Before each frame: moves the script on and queues that frame's touches.
    // False once the script has ended.
    bool beforeFrame();
    // After each frame, with its wall time and the game thread's processor
    // time spent since the previous call.
    void afterFrame(double wallMs, double threadMs);

    const std::vector<PhaseFrames>& phases() const { return phases_; }
    // Milliseconds from the launch to the end of the first frame that drew
    // the map; negative when none did.
    double firstMapFrameAt() const { return firstMapFrameAt_; }
    // Why the script stopped early, or "" when it went through.
    const std::string& failure() const { return failure_; }

private:
    // A step runs once a frame until it says it is done.
    using Step = std::function<bool()>;
    void phase(const std::string& name);
    void then(Step step) { steps_.push_back(std::move(step)); }
    void waitFor(std::function<bool()> condition, double timeoutSeconds, std::string what);
    void waitSeconds(double seconds);
    void tapAt(std::function<engine::Vec2()> point);
    // The level start the map opens by itself: a look at it, then its close.
    void closeLevelStartWhenItStands(int stageId);
    void playStage();
    // From the play screen's first input to its win screen.
    void stageToItsWin();
    void scrollMap();
    void queueTap(engine::Vec2 p);
    void queueDrag(engine::Vec2 from, engine::Vec2 to);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    // Touches still to come, one entry per frame.
    struct Touch {
        int phase;  // engine::TouchPhase
        engine::Vec2 at;
    };
    std::vector<std::vector<Touch>> touches_;
    std::vector<PhaseFrames> phases_;
    std::chrono::steady_clock::time_point launched_;
    double stepStarted_ = -1;  // game time at which the running step began
    double waitUntil_ = -1;
    double firstMapFrameAt_ = -1;
    double printOver_ = -1;
    int decodedSoFar_ = 0;
    double decodeMsSoFar_ = 0;
    std::string failure_;
};

}  // namespace framereport
