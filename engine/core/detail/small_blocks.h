#pragma once
// Recycled small heap blocks, by size class. Event handler slots come and go with every spawn
// and despawn; once the game has had as many at once as it needs, they come from here rather than
// from the heap. The game's objects live on one thread, and so do these lists; blocks are kept
// for the program's life.
#include <cstddef>

namespace Duskreach::Engine::Detail {

void* TakeSmallBlock(std::size_t size);
void GiveSmallBlock(void* block, std::size_t size) noexcept;

// An allocator over those blocks, for std::allocate_shared.
template <class T>
struct SmallBlockAllocator {
    using value_type = T;
    SmallBlockAllocator() = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(TakeSmallBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { GiveSmallBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SmallBlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Duskreach::Engine::Detail
