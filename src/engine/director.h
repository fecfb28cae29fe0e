#pragma once
// The frame loop's owner: the running scene, the scheduler, the action
// manager and the touch dispatcher. Backends call step(dt) once a frame:
// queued touches are dispatched, then timers, then actions, and the release
// pool is drained after each of those phases.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/action_manager.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

namespace engine {

class Renderer;

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;

class Director {
public:
    // Inline: every action run and every frame asks for it.
    static Director& getInstance() { return instance_ ? *instance_ : create(); }
    // Drops the running scene, all timers, actions and touch handlers and
    // starts a fresh Director (tests and backends at start-up).
    static void reset();
    // The Director if one exists (destructors use it), else null.
    static Director* peekInstance() { return instance_; }

    Size getDesignSize() const { return {kDesignWidth, kDesignHeight}; }
    Size getWinSize() const { return getDesignSize(); }

    // The new scene enters at once; the old one exits and is cleaned up.
    void runWithScene(RefPtr<Scene> scene);
    void replaceScene(RefPtr<Scene> scene);
    Scene* getRunningScene() const { return running_.get(); }
    // Exits and cleans up the running scene.
    void end();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    TouchDispatcher& getTouchDispatcher() { return touches_; }

    // Touches wait for the next step. Location in design units.
    void queueTouch(TouchPhase phase, int touchId, const Vec2& location);
    void step(float dt);

    // Draws the running scene in design units.
    void drawScene(Renderer& renderer);
    // A signature pass over the running scene: the number its picture has.
    std::uint64_t signScene(Renderer& renderer);

    // A play in progress (a turn, its cascade, the bonus game) wants every
    // frame drawn even while the player does not touch the screen.
    void setFullFrameRateWanted(bool wanted) { fullFrameRate_ = wanted; }
    bool isFullFrameRateWanted() const { return fullFrameRate_; }

    double getTotalTime() const { return totalTime_; }
    unsigned long getFrameCount() const { return frames_; }

    ~Director();

private:
    Director();
    static Director& create();
    void dispatchQueuedTouches();
    struct QueuedTouch { TouchPhase phase; int id; Vec2 location; };

    static inline Director* instance_ = nullptr;

    // Declared first so they are destroyed last, after the scene.
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    RefPtr<Scene> running_;
    std::vector<QueuedTouch> queued_;
    double totalTime_ = 0;
    unsigned long frames_ = 0;
    bool fullFrameRate_ = false;
};

// How the design screen sits in a window: uniformly scaled to fit, centred,
// with bars on the two sides that are too long.
struct Letterbox {
    float scale = 1;
    float offsetX = 0;  // window pixels from the left edge to the design screen
    float offsetY = 0;  // window pixels from the top edge
    float windowWidth = kDesignWidth, windowHeight = kDesignHeight;

    // Window pixels (y down) to design units (y up).
    Vec2 windowToDesign(float wx, float wy) const;
    // Design units (y up) to window pixels (y down).
    Vec2 designToWindow(const Vec2& p) const;
    // The part of the window that shows the design screen, in window pixels.
    Rect viewport() const;
};

Letterbox computeLetterbox(float windowWidth, float windowHeight,
                           Size design = {kDesignWidth, kDesignHeight});

}  // namespace engine
