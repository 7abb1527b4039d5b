#include "support/allocation_count.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>

namespace {
std::atomic<long> g_allocations{0};

// A fixed table of call stacks, so that tracing allocates nothing itself.
constexpr int kDepth = 14, kSites = 32768;
struct Site {
    void* frames[kDepth];
    int depth = 0;
    long count = 0;
    long lastFrame = -1;
    long framesSeen = 0;
    long inLastFrame = 0;  // what the last frame added, so that it can be taken back  // what recurs frame after frame matters more than a one-off load
};
Site g_sites[kSites];
bool g_tracing = false;
long g_frame = 0;
thread_local bool t_inTrace = false;

void Trace() {
    if (!g_tracing || t_inTrace) return;
    t_inTrace = true;
    void* frames[kDepth + 2];
    const int depth = backtrace(frames, kDepth + 2) - 2;
    std::size_t hash = 0;
    for (int i = 0; i < depth; ++i) hash = hash * 31 + reinterpret_cast<std::size_t>(frames[i + 2]);
    for (int probe = 0; probe < kSites; ++probe) {
        Site& s = g_sites[(hash + static_cast<std::size_t>(probe)) % kSites];
        if (s.depth == 0) {  // a site whose frames were all taken back keeps its place
            std::copy(frames + 2, frames + 2 + depth, s.frames);
            s.depth = depth;
        } else if (s.depth != depth || !std::equal(frames + 2, frames + 2 + depth, s.frames)) {
            continue;
        }
        ++s.count;
        if (s.lastFrame != g_frame) {
            s.lastFrame = g_frame;
            ++s.framesSeen;
            s.inLastFrame = 0;
        }
        ++s.inLastFrame;
        break;
    }
    t_inTrace = false;
}
}  // namespace

namespace Duskreach::Bench {
long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void TraceAllocations(bool on) {
    if (on && !g_tracing) ++g_frame;
    g_tracing = on;
}

void ForgetTracedFrame() {
    for (Site& s : g_sites)
        if (s.depth > 0 && s.lastFrame == g_frame) {
            s.count -= s.inLastFrame;
            --s.framesSeen;
            s.lastFrame = -1;
            s.inLastFrame = 0;
        }
}

void PrintAllocationSites(int top) {
    g_tracing = false;
    for (int n = 0; n < top; ++n) {
        Site* best = nullptr;
        for (Site& s : g_sites)
            if (s.count > 0 && (!best || s.framesSeen > best->framesSeen ||
                                (s.framesSeen == best->framesSeen && s.count > best->count)))
                best = &s;
        if (!best) break;
        std::fprintf(stderr, "--- %ld allocations in %ld of %ld traced frames\n", best->count, best->framesSeen, g_frame);
        backtrace_symbols_fd(best->frames, best->depth, 2);
        best->count = -best->count;
    }
}
}  // namespace Duskreach::Bench

namespace {

void* Allocate(std::size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(align, ((size ? size : 1) + align - 1) / align * align);
}

}  // namespace

// The whole family is replaced, so that every new is paired with this file's delete: a
// sanitizer build reports a nothrow or array new freed by another family's delete.
// GCC pairs the replaced new with free() and warns, though both sides use malloc/free here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
