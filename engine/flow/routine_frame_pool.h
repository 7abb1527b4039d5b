#pragma once
// Recycled memory for routine coroutine frames. Every attack and effect starts routines, so
// their frames come from per-size free lists instead of the heap: after warm-up, starting a
// routine allocates nothing. Frames go back to their list, never to the heap, while the game
// runs. One game loop thread, so no locking.
#include <cstddef>

namespace Duskreach::Engine {

struct RoutineFramePoolStats {
    // Blocks taken from the heap for the lists so far; it grows only when every block of a
    // size is in use.
    std::size_t blocksAllocated = 0;
    // Blocks in use by live frames.
    std::size_t blocksInUse = 0;
    // Frames too large for the lists, which go straight to the heap.
    std::size_t oversizeAllocations = 0;
};

class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    static RoutineFramePoolStats Stats();
};

}  // namespace Duskreach::Engine
