#include "engine/ref.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}

// The room of the last batch drained: a frame's pool is about the size of the last.
std::vector<Ref*>& spareRoom() {
    static std::vector<Ref*> room;
    return room;
}
}  // namespace

Ref::~Ref() = default;

void Ref::autorelease() {
    retain();
    pool().push_back(this);
}

namespace releasepool {

namespace {
[[gnu::noinline]] void releaseAll() {
    // Releasing may destroy objects whose destructors autorelease others.
    while (!pool().empty()) {
        std::vector<Ref*> batch = std::exchange(spareRoom(), {});
        batch.swap(pool());
        for (Ref* r : batch) r->release();
        batch.clear();
        if (batch.capacity() > spareRoom().capacity()) spareRoom() = std::move(batch);
    }
}
}  // namespace

// After every dispatch; most leave nothing to release, and cost no more than the test.
void drain() {
    if (!pool().empty()) releaseAll();
}

std::size_t size() { return pool().size(); }

}  // namespace releasepool
}  // namespace engine
