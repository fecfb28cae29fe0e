// Update cost of the engine core without drawing: actions, layout
// sequences and timers stepped by one frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/headless_app.h"
#include "engine/layout.h"

using namespace engine;

namespace {

// One second long: the first child scales and fades while the second moves and turns. The callback
// at 0.5 s is looked up by its name, so "1:half" has to match the name registered in the benchmark
// below.
const char* kPulse = R"({
  "sequences": [{"name": "pulse", "duration": 1.0, "callbacks": [{"time": 0.5, "name": "1:half"}]}],
  "root": {"type": "Layer", "children": [
    {"keyframes": {"pulse": {"scale": [{"time": 0, "value": 1}, {"time": 0.5, "value": 1.2, "easing": "out"},
                                       {"time": 1, "value": 1}],
                             "opacity": [{"time": 0, "value": 255}, {"time": 1, "value": 128}]}}},
    {"keyframes": {"pulse": {"position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [10, 20]}],
                             "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}}
  ]}
})";

// 64 nodes, 100 running actions, 5 looping layout sequences.
void BM_CoreFrameUpdate(benchmark::State& state) {
    // Declared first, so it is destroyed last, after the nodes and documents that refer to its
    // scene.
    HeadlessApp app;
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 64; ++i) {
        auto n = Node::create();
        app.scene()->addChild(n);
        nodes.push_back(n);
    }
    for (int i = 0; i < 100; ++i) {
        // Nodes 0 to 35 get two actions and the rest one. As 64 is a multiple of 4, both are of
        // the same kind: node 1 gets actions 1 and 65, two rotations.
        Node* n = nodes[static_cast<std::size_t>(i) % nodes.size()].get();
        switch (i % 4) {
            // The two moves cancel out, so the node is back where it started after each second.
            case 0: n->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {5, 0}), MoveBy::create(0.5f, {-5, 0})}))); break;
            case 1: n->runAction(RepeatForever::create(RotateBy::create(1.0f, 360))); break;
            case 2: n->runAction(RepeatForever::create(EaseInOut::create(ScaleTo::create(0.7f, 1.1f), 2))); break;
            default: n->runAction(RepeatForever::create(Sequence::create({FadeTo::create(0.3f, 100), DelayTime::create(0.2f), CallFunc::create([] {})}))); break;
        }
    }
    std::vector<LayoutDocument> docs;
    for (int i = 0; i < 5; ++i) {
        docs.push_back(LayoutReader().readString(kPulse, "pulse"));
        auto& doc = docs.back();
        app.scene()->addChild(doc.root);
        // The reference doc is good only until the next push_back, which may move the documents.
        // The manager itself stays in place, so the callbacks can hold its plain pointer.
        LayoutAnimationManager* m = doc.animationManagers.back().manager.get();
        m->setKeyframeCallback("1:half", [] {});
        // Starting the sequence again from its own end callback keeps all five running for as long
        // as the loop does.
        m->setSequenceEndCallback([m](const std::string& name) { m->runAnimationsForSequenceNamed(name); });
        m->runAnimationsForSequenceNamed("pulse");
    }
    for (auto _ : state) app.step(1.0f / 60);
    state.counters["actions"] = static_cast<double>(app.director().getActionManager().getNumberOfRunningActions());
}
BENCHMARK(BM_CoreFrameUpdate)->Unit(benchmark::kMicrosecond);

// 200 repeating timers and a stream of one-shots made and fired every frame.
void BM_SchedulerFrame(benchmark::State& state) {
    HeadlessApp app;
    Scheduler& s = app.director().getScheduler();
    int fired = 0;
    // Ten timers share each interval from 0 to 0.95 s, so the number that come due differs from
    // frame to frame.
    for (int i = 0; i < 200; ++i) s.schedule([&](float) { ++fired; }, 0.05f * static_cast<float>(i % 20));
    for (auto _ : state) {
        // Queued with no delay just before the step.
        for (int i = 0; i < 10; ++i) s.scheduleOnce([&] { ++fired; }, 0);
        app.step(1.0f / 60);
    }
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_SchedulerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
