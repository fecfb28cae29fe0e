/*
 * Runs the frame: touches queued since the last step, then timers, then actions, with the release
 * pool drained between them so that objects dropped in one phase are gone before the next. Scene
 * changes go through replaceScene(), also at shutdown. The letterbox functions convert between
 * window pixels and design units.
 */
#include "engine/director.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/renderer.h"

namespace engine {

Director& Director::create() {
    instance_ = new Director();
    return *instance_;
}

void Director::reset() {
    Director* d = instance_;
    if (!d) return;
    // The scene exits first, while its nodes can still reach the dispatcher, actions and timers
    // through getInstance().
    d->end();
    d->touches_.removeAllHandlers();
    d->actions_.removeAllActions();
    d->scheduler_.unscheduleAll();
    releasepool::drain();
    // Nodes still held elsewhere outlive the Director; they find none.
    instance_ = nullptr;
    delete d;
    releasepool::drain();
}

Director::Director() = default;
Director::~Director() = default;

void Director::runWithScene(RefPtr<Scene> scene) { replaceScene(std::move(scene)); }

void Director::replaceScene(RefPtr<Scene> scene) {
    if (scene == running_) return;
    RefPtr<Scene> old = std::move(running_);
    // The new scene is already the running one when the old one's exit code asks for it; `old`
    // keeps the leaving scene alive until then.
    running_ = scene;
    if (old) old->exitAsRunning(true);
    if (running_) running_->enterAsRunning();
}

void Director::end() { replaceScene(nullptr); }

void Director::queueTouch(TouchPhase phase, int touchId, const Vec2& location) {
    queued_.push_back({phase, touchId, location});
}

void Director::dispatchQueuedTouches() {
    // Touches queued by a dispatch wait for the next step.
    std::vector<QueuedTouch> touches;
    touches.swap(queued_);
    for (const auto& t : touches) {
        touches_.dispatch(t.phase, t.id, t.location);
        releasepool::drain();
    }
}

void Director::step(float dt) {
    if (dt < 0) dt = 0;
    ++frames_;
    totalTime_ += dt;
    if (!queued_.empty()) dispatchQueuedTouches();
    scheduler_.update(dt);
    releasepool::drain();
    // Actions get the time scaled by the scheduler's factor, while the total time above counts
    // unscaled.
    actions_.update(dt * scheduler_.getTimeScale());
    releasepool::drain();
}

void Director::drawScene(Renderer& renderer) {
    if (running_) running_->visit(renderer, AffineTransform::identity(), 1.0f);
}

std::uint64_t Director::signScene(Renderer& renderer) {
    renderer.beginSignature();
    drawScene(renderer);
    return renderer.endSignature();
}

// ---- letterbox ----

Letterbox computeLetterbox(float windowWidth, float windowHeight, Size design) {
    Letterbox lb;
    lb.windowWidth = windowWidth;
    lb.windowHeight = windowHeight;
    // An empty window or design keeps scale 1 and no offsets, so the conversions never divide by
    // zero.
    if (windowWidth <= 0 || windowHeight <= 0 || design.width <= 0 || design.height <= 0) {
        lb.scale = 1;
        return lb;
    }
    // The tighter side decides: a 1280 x 1136 window with a 640 x 1136 design gives min(2, 1) = 1
    // and side bars of 320.
    lb.scale = std::min(windowWidth / design.width, windowHeight / design.height);
    lb.offsetX = (windowWidth - design.width * lb.scale) / 2;
    lb.offsetY = (windowHeight - design.height * lb.scale) / 2;
    return lb;
}

Vec2 Letterbox::windowToDesign(float wx, float wy) const {
    // Taking off both bars and the scale recovers the design height, needed to flip y. In that
    // window, pixel (320, 0) becomes (0, 1136), the top left corner.
    float designHeight = (windowHeight - 2 * offsetY) / scale;
    return {(wx - offsetX) / scale, designHeight - (wy - offsetY) / scale};
}

Vec2 Letterbox::designToWindow(const Vec2& p) const {
    float designHeight = (windowHeight - 2 * offsetY) / scale;
    return {offsetX + p.x * scale, offsetY + (designHeight - p.y) * scale};
}

Rect Letterbox::viewport() const {
    return {offsetX, offsetY, windowWidth - 2 * offsetX, windowHeight - 2 * offsetY};
}

}  // namespace engine
