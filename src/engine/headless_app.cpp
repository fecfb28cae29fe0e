/*
 * Sets up the process-wide Director, platform and random source for a run driven by hand, and
 * clears the Director and platform afterwards. Because that state is shared, only one instance
 * should be alive at a time. Touches are merely queued, and take effect in the next step.
 */
#include "engine/headless_app.h"

#include "engine/random.h"
#include "engine/system_memory.h"

namespace engine {

HeadlessApp::HeadlessApp(std::uint64_t seed) : platform_(std::make_shared<FakePlatform>()) {
    returnLargeBlocksToTheSystem();
    Director::reset();
    setPlatform(platform_);
    random().setSeed(seed);
    Director::getInstance().runWithScene(Scene::create());
}

HeadlessApp::~HeadlessApp() {
    // The Director goes first, so that its teardown still finds a platform installed.
    Director::reset();
    setPlatform(nullptr);
}

Scene* HeadlessApp::scene() const { return Director::getInstance().getRunningScene(); }

void HeadlessApp::step(float dt) { Director::getInstance().step(dt); }

void HeadlessApp::stepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

void HeadlessApp::advance(float seconds, float dt) {
    if (dt <= 0) return;
    double left = seconds;
    // The small threshold drops what rounding leaves over instead of stepping a sliver of a frame.
    // advance(0.25, 0.1) steps 0.1, 0.1 and then about 0.05.
    while (left > 1e-6) {
        float d = left < dt ? static_cast<float>(left) : dt;
        step(d);
        left -= d;
    }
}

void HeadlessApp::touchDown(const Vec2& p, int id) { director().queueTouch(TouchPhase::Began, id, p); }
void HeadlessApp::touchMove(const Vec2& p, int id) { director().queueTouch(TouchPhase::Moved, id, p); }
void HeadlessApp::touchUp(const Vec2& p, int id) { director().queueTouch(TouchPhase::Ended, id, p); }
void HeadlessApp::touchCancel(const Vec2& p, int id) { director().queueTouch(TouchPhase::Cancelled, id, p); }

void HeadlessApp::tap(const Vec2& p, int id) {
    touchDown(p, id);
    step();
    touchUp(p, id);
    step();
}

}  // namespace engine
