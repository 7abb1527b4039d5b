#include "engine/core/handle.h"

#include <algorithm>

namespace Duskreach::Engine {
namespace {

// The generation of every slot, in chunks that never move. A slot's generation moves on when its
// life begins and again when it ends, so an id is alive exactly when its generation is the
// slot's: a handle test is one compare. Plain memory set up at first use and never given back,
// so that neither the order statics start in nor the order they end in can leave a handle
// testing a table that is not there.
constexpr std::uint32_t kChunkBits = 12;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

struct Table {
    std::uint32_t** chunks = nullptr;
    std::uint32_t chunkCount = 0;
    std::uint32_t count = 0;  // slots handed out so far; slot 0 is the none slot, never handed out
    std::uint32_t* free = nullptr;  // room for every slot, so that releasing never allocates
    std::uint32_t freeCount = 0;
    std::uint32_t liveCount = 0;

    std::uint32_t& Generation(std::uint32_t index) const { return chunks[index >> kChunkBits][index & (kChunkSize - 1)]; }

    void AddChunk() {
        auto** grown = new std::uint32_t*[chunkCount + 1];
        std::copy(chunks, chunks + chunkCount, grown);
        grown[chunkCount] = new std::uint32_t[kChunkSize]();
        auto* grownFree = new std::uint32_t[static_cast<std::size_t>(chunkCount + 1) * kChunkSize];
        std::copy(free, free + freeCount, grownFree);
        delete[] chunks;
        delete[] free;
        chunks = grown;
        free = grownFree;
        ++chunkCount;
    }
};

constinit Table g_table{};

}  // namespace

LifetimeId Lifetimes::Acquire() {
    Table& t = g_table;
    std::uint32_t index;
    if (t.freeCount > 0) {
        index = t.free[--t.freeCount];
    } else {
        if (t.count == t.chunkCount * kChunkSize) t.AddChunk();
        if (t.count == 0) t.count = 1;
        index = t.count++;
    }
    std::uint32_t& generation = t.Generation(index);
    ++generation;
    ++t.liveCount;
    return {index, generation};
}

void Lifetimes::Release(LifetimeId id) {
    if (!Alive(id)) return;
    Table& t = g_table;
    ++t.Generation(id.index);  // every handle to this life now tests as none
    t.free[t.freeCount++] = id.index;
    --t.liveCount;
}

bool Lifetimes::Alive(LifetimeId id) {
    const Table& t = g_table;
    // A slot past the table or a generation ahead of it was never issued here.
    DUSKREACH_ASSERT(id.index == 0 || (id.index < t.count && id.generation <= t.Generation(id.index)),
                     "lifetime id not issued by this process");
    return id.index != 0 && id.index < t.count && t.Generation(id.index) == id.generation;
}

std::uint32_t Lifetimes::LiveCount() { return g_table.liveCount; }

}  // namespace Duskreach::Engine
