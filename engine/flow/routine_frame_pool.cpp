#include "engine/flow/routine_frame_pool.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define DUSKREACH_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define DUSKREACH_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define DUSKREACH_POISON(p, n) ((void)(p), (void)(n))
#define DUSKREACH_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Duskreach::Engine {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB
constexpr std::size_t kBlocksPerChunk = 16;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, kClasses> free{};
    // Every chunk, kept for good: the free lists link through poisoned memory, so without this
    // the leak checker sees chunks nothing points to.
    std::vector<void*> chunks;
    RoutineFramePoolStats stats;
};

// Never destroyed: frames of routines still alive at exit must find their list.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

// Carves a chunk of blocks of one class so that a burst of starts makes few heap calls.
void Refill(Pool& pool, std::size_t cls) {
    const std::size_t blockSize = (cls + 1) * kGranule;
    auto* chunk = static_cast<unsigned char*>(::operator new(blockSize * kBlocksPerChunk));
    pool.chunks.push_back(chunk);
    for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        block->next = pool.free[cls];
        pool.free[cls] = block;
        DUSKREACH_POISON(chunk + i * blockSize, blockSize);
    }
    pool.stats.blocksAllocated += kBlocksPerChunk;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    Pool& pool = ThePool();
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        ++pool.stats.oversizeAllocations;
        return ::operator new(size);
    }
    if (!pool.free[cls]) Refill(pool, cls);
    FreeBlock* block = pool.free[cls];
    DUSKREACH_UNPOISON(block, sizeof(FreeBlock));
    pool.free[cls] = block->next;
    DUSKREACH_UNPOISON(block, (cls + 1) * kGranule);
    ++pool.stats.blocksInUse;
    return block;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    Pool& pool = ThePool();
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        // Unsized: clang without -fsized-deallocation has no sized global delete.
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = pool.free[cls];
    pool.free[cls] = block;
    --pool.stats.blocksInUse;
    // A frame read after its routine ended is caught under AddressSanitizer.
    DUSKREACH_POISON(block, (cls + 1) * kGranule);
}

RoutineFramePoolStats RoutineFramePool::Stats() { return ThePool().stats; }

}  // namespace Duskreach::Engine
