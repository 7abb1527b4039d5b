/*
 * Recycles small memory blocks through one free list per size class. Both functions derive the
 * class from the size, so a block must be given back with a size of the class it was taken with.
 */
#include "engine/core/detail/small_blocks.h"

#include <new>

namespace Duskreach::Engine::Detail {

namespace {
// Classes of 16 bytes up to 256; anything bigger goes to the heap as usual.
constexpr std::size_t kGranule = 16, kClasses = 16;
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_free[kClasses] = {};

// Sizes 1 to 16 give 0, 17 gives 1, 256 gives 15.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
}  // namespace

void* TakeSmallBlock(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = g_free[c]) {
        g_free[c] = block->next;
        return block;
    }
    return ::operator new((c + 1) * kGranule);
}

void GiveSmallBlock(void* block, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = g_free[c];
    g_free[c] = free;
}

}  // namespace Duskreach::Engine::Detail
