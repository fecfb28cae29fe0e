#pragma once
// Intrusive reference counting for engine objects (nodes, actions, layout
// managers). A new object starts with count 0; RefPtr retains it. Objects
// that must outlive the current dispatch (a node removed inside its own
// call-back) are parked in the release pool, which the Director drains after
// each dispatch.

#include <cstddef>
#include <utility>

#include "engine/ref_pool.h"

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Engine objects come and go by the hundred in a move: their room is kept.
    static void* operator new(std::size_t size) { return RefPool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RefPool::release(block, size); }

    void retain() { ++refCount_; }
    // Inline: every RefPtr copy and drop comes here, many times a frame.
    void release() {
        if (--refCount_ == 0) delete this;
    }
    // Keeps the object alive until the release pool is next drained.
    void autorelease();
    int getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    int refCount_ = 0;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(static_cast<T*>(o.detach())) {}
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    // Gives up ownership without releasing.
    T* detach() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// The release pool: autorelease() retains into it, drain() releases.
namespace releasepool {
void drain();
std::size_t size();
}

}  // namespace engine
