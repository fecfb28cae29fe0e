#include "engine/ref_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MEADRUN_REF_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEADRUN_REF_POOL_OFF 1
#endif
#endif

namespace engine {

RefPool::~RefPool() {
    for (auto& c : classes_) {
        while (Block* b = c.first) {
            c.first = b->next;
            ::operator delete(b);
        }
        c.count = 0;
    }
}

void* RefPool::take(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    Class& c = classes_[classOf(size)];
    if (Block* b = c.first) {
        c.first = b->next;
        --c.count;
        return b;
    }
    // A block of the class's full size, so that any object of the class can have it next.
    return ::operator new((classOf(size) + 1) * kGrain);
}

void RefPool::give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    Class& c = classes_[classOf(size)];
    if (c.count >= kMostKeptPerClass) {
        ::operator delete(block);
        return;
    }
    c.first = new (block) Block{c.first};
    ++c.count;
}

std::size_t RefPool::keptBlocks() const {
    std::size_t n = 0;
    for (const auto& c : classes_) n += c.count;
    return n;
}

#ifdef MEADRUN_REF_POOL_OFF

void* RefPool::allocate(std::size_t size) { return ::operator new(size); }
void RefPool::release(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {
// Objects made on one thread may end on another (a texture decoded ahead):
// a block goes to the pool of the thread that frees it. Objects that end
// after their thread's pool (statics at exit) go straight to the heap.
struct ThreadPool {
    RefPool pool;
    ~ThreadPool();
};
thread_local bool poolGone = false;
thread_local ThreadPool threadPool;
ThreadPool::~ThreadPool() { poolGone = true; }
}  // namespace

void* RefPool::allocate(std::size_t size) {
    if (poolGone) return ::operator new(size);
    return threadPool.pool.take(size);
}

void RefPool::release(void* block, std::size_t size) noexcept {
    if (poolGone) {
        ::operator delete(block);
        return;
    }
    threadPool.pool.give(block, size);
}

#endif

}  // namespace engine
