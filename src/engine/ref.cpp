#include "engine/ref.h"

#include <vector>

namespace engine {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}
}  // namespace

Ref::~Ref() = default;

void Ref::release() {
    if (--refCount_ == 0) delete this;
}

void Ref::autorelease() {
    retain();
    pool().push_back(this);
}

namespace releasepool {

void drain() {
    // Releasing may destroy objects whose destructors autorelease others.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* r : batch) r->release();
    }
}

std::size_t size() { return pool().size(); }

}  // namespace releasepool
}  // namespace engine
