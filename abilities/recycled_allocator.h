#pragma once
// An allocator for std::allocate_shared of the records every activation makes: single blocks
// come from a free list of their type and go back to it, never to the heap, so after the first
// fights making one allocates nothing. One game loop thread, so no locking.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace Duskreach::Abilities {

template <class T>
class RecycledAllocator {
public:
    using value_type = T;

    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {}  // NOLINT: rebinding converts implicitly

    T* allocate(std::size_t n) {
        if (n != 1) return std::allocator<T>{}.allocate(n);
        Block*& head = FreeList();
        if (!head) {
            void* fresh = ::operator new(sizeof(Slot));
            AllBlocks().push_back(fresh);
            return static_cast<T*>(fresh);
        }
        Block* block = head;
        Unpoison(block, sizeof(Block));
        head = block->next;
        Unpoison(block, sizeof(Slot));
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            std::allocator<T>{}.deallocate(p, n);
            return;
        }
        auto* block = reinterpret_cast<Block*>(p);
        block->next = FreeList();
        FreeList() = block;
        Poison(block, sizeof(Slot));
    }

    template <class U>
    bool operator==(const RecycledAllocator<U>&) const noexcept {
        return true;
    }

private:
    struct Block {
        Block* next;
    };
    union Slot {
        Block block;
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned records are not recycled");

    // Blocks of one type stay on their list for the whole run.
    static Block*& FreeList() {
        static Block* head = nullptr;
        return head;
    }
    // Every block made, kept for good: the free list links through poisoned memory, so without
    // this the leak checker sees blocks nothing points to.
    static std::vector<void*>& AllBlocks() {
        static auto* blocks = new std::vector<void*>();
        return *blocks;
    }
#if defined(__SANITIZE_ADDRESS__)
    static void Poison(void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
    static void Unpoison(void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
    static void Poison(void*, std::size_t) {}
    static void Unpoison(void*, std::size_t) {}
#endif
};

}  // namespace Duskreach::Abilities
