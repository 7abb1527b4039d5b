/*
 * Checks that coroutine frames are recycled instead of allocated anew. One test drives the pool
 * through a scheduler with rounds of short, nested and killed routines, the other calls Allocate
 * and Free directly. The counters are static, so both tests take a snapshot first and compare with
 * it rather than with zero.
 */
#include "engine/flow/routine_frame_pool.h"

#include "engine/core/world.h"
#include "engine/flow/routine.h"
#include "engine/flow/routine_scheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Engine {
namespace {

Routine Wait(int frames) { co_await WaitFrames(frames); }

// A bigger frame: the array lives across the wait.
Routine WaitHolding(int frames, int seed) {
    // Read again after the wait, so the array has to live in the coroutine frame; volatile keeps
    // the compiler from optimising it away.
    volatile int held[100];
    for (int i = 0; i < 100; ++i) held[i] = seed + i;
    co_await WaitFrames(frames);
    int sum = 0;
    for (int i = 0; i < 100; ++i) sum += held[i];
    (void)sum;
}

Routine Parent(int frames) {
    co_await Wait(frames);
    co_await WaitHolding(1, frames);
}

TEST(RoutineFramePoolTest, StartingAndEndingRoutinesAfterWarmUpDoesNotGrowThePool) {
    World world;
    RoutineScheduler& scheduler = world.GetService<RoutineScheduler>();
    auto round = [&](int count) {
        std::vector<RoutineHandle> handles;
        for (int i = 0; i < count; ++i) {
            handles.push_back(scheduler.Start(Wait(1 + i % 3)));
            handles.push_back(scheduler.Start(Parent(1 + i % 2)));
            // Killed inside its two-frame wait: frames cut short must come back just like those
            // that ran to their end.
            if (i % 4 == 0) scheduler.Start(WaitHolding(2, i)).Kill();
        }
        // The longest routine is a Parent waiting 2 frames and then 1 more, so 8 frames end them
        // all.
        world.StepFrames(8, 0.02f);
        for (const RoutineHandle& h : handles) ASSERT_FALSE(h.alive());
    };
    const RoutineFramePoolStats before = RoutineFramePool::Stats();
    round(200);
    const RoutineFramePoolStats warm = RoutineFramePool::Stats();
    EXPECT_GT(warm.blocksAllocated, before.blocksAllocated) << "the warm-up fills the lists";
    EXPECT_EQ(warm.blocksInUse, before.blocksInUse) << "every ended frame went back";
    for (int i = 0; i < 5; ++i) round(200);
    const RoutineFramePoolStats after = RoutineFramePool::Stats();
    EXPECT_EQ(after.blocksAllocated, warm.blocksAllocated);
    EXPECT_EQ(after.blocksInUse, before.blocksInUse);
    EXPECT_EQ(after.oversizeAllocations, before.oversizeAllocations);
}

TEST(RoutineFramePoolTest, FramesOfAliveRoutinesAreDistinctAndReusedOnlyAfterTheyEnd) {
    const RoutineFramePoolStats before = RoutineFramePool::Stats();
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i) blocks.push_back(RoutineFramePool::Allocate(200));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = i + 1; j < blocks.size(); ++j) ASSERT_NE(blocks[i], blocks[j]);
    EXPECT_EQ(RoutineFramePool::Stats().blocksInUse, before.blocksInUse + 40);
    void* last = blocks.back();
    RoutineFramePool::Free(last, 200);
    EXPECT_EQ(RoutineFramePool::Allocate(250), last) << "same size class, most recently freed first";
    // The last entry is the block taken again with 250 bytes. Freeing it as 200 is right because
    // both sizes fall in one class.
    for (void* block : blocks) RoutineFramePool::Free(block, 200);
    EXPECT_EQ(RoutineFramePool::Stats().blocksInUse, before.blocksInUse);

    void* big = RoutineFramePool::Allocate(64 * 1024);
    EXPECT_EQ(RoutineFramePool::Stats().oversizeAllocations, before.oversizeAllocations + 1);
    RoutineFramePool::Free(big, 64 * 1024);
}

}  // namespace
}  // namespace Duskreach::Engine
