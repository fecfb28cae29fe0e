// The room kept for engine objects: reuse within a size class, the bound per
// class, large objects left to the heap, and engine objects ending on
// another thread than the one that made them.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/actions.h"
#include "engine/ref_pool.h"

using namespace engine;

namespace {

TEST(RefPool, ABlockGivenBackServesTheNextObjectOfItsSizeClass) {
    RefPool pool;
    void* small = pool.take(17);
    pool.give(small, 17);
    void* again = pool.take(32);  // the same class: 17 to 32 bytes
    EXPECT_EQ(again, small);
    // The block is as large as the class, whatever size first asked for it.
    std::memset(again, 0xAB, 32);
    void* other = pool.take(33);
    EXPECT_NE(other, again);
    std::memset(other, 0xCD, 48);
    EXPECT_EQ(static_cast<unsigned char*>(again)[31], 0xAB) << "live blocks do not overlap";
    pool.give(again, 32);
    pool.give(other, 33);
    EXPECT_EQ(pool.keptBlocks(), 2u);
}

TEST(RefPool, KeepsABoundedNumberPerClassAndLeavesLargeObjectsToTheHeap) {
    RefPool pool;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < RefPool::kMostKeptPerClass + 40; ++i) blocks.push_back(pool.take(64));
    for (void* b : blocks) pool.give(b, 64);
    EXPECT_EQ(pool.keptBlocks(), RefPool::kMostKeptPerClass);

    void* large = pool.take(RefPool::kLargest + 1);
    std::memset(large, 0, RefPool::kLargest + 1);
    pool.give(large, RefPool::kLargest + 1);
    EXPECT_EQ(pool.keptBlocks(), RefPool::kMostKeptPerClass);
}

// Actions made on a worker thread and dropped on this one, and the reverse,
// each with its own pool: every object ends whole and nothing is lost.
TEST(RefPool, EngineObjectsMayEndOnAnotherThread) {
    std::vector<RefPtr<Action>> made;
    std::thread([&] {
        for (int i = 0; i < 500; ++i) made.push_back(MoveTo::create(1, {float(i), 0}));
    }).join();
    made.clear();
    for (int i = 0; i < 500; ++i) made.push_back(DelayTime::create(float(i)));
    std::thread([&] { made.clear(); }).join();
    EXPECT_TRUE(made.empty());
}

}  // namespace
