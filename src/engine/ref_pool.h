#pragma once
// Room for engine objects, kept by size. A move makes and drops a few
// hundred actions, call-backs and nodes; the heap's own caches keep only a
// handful of blocks of a size, so most of them would go back to the heap and
// be split off it again. A pool hands a block given back out again for the
// next object of its size class, up to a bound per class; larger objects and
// blocks past the bound go to the heap.

#include <array>
#include <cstddef>

namespace engine {

class RefPool {
public:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargest = 512;  // larger objects come from the heap
    static constexpr std::size_t kMostKeptPerClass = 256;

    RefPool() = default;
    RefPool(const RefPool&) = delete;
    RefPool& operator=(const RefPool&) = delete;
    ~RefPool();  // the kept blocks go back to the heap

    void* take(std::size_t size);
    // `size` as given to take.
    void give(void* block, std::size_t size) noexcept;
    std::size_t keptBlocks() const;

    // The calling thread's pool. A build with the address sanitizer has none:
    // each object gets a block of its own from the heap, so that a use after
    // its end is caught.
    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept;

private:
    struct Block {
        Block* next;
    };
    struct Class {
        Block* first = nullptr;
        std::size_t count = 0;
    };
    static std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
    std::array<Class, kLargest / kGrain> classes_{};
};

}  // namespace engine
