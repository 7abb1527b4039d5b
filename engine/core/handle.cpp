#include "engine/core/handle.h"

#include "engine/core/detail/slot_arena.h"

namespace Duskreach::Engine {
namespace {

struct LifetimeSlot {
    std::uint32_t generation = 0;
    bool live = false;
};

struct Slots {
    Slots() { pool.Take(); }  // slot 0 is the none slot, never handed out
    SlotArena<LifetimeSlot, 12> pool;
    std::uint32_t liveCount = 0;
};

Slots& S() {
    static Slots s;
    return s;
}

}  // namespace

LifetimeId Lifetimes::Acquire() {
    Slots& s = S();
    std::uint32_t index = s.pool.Take();
    LifetimeSlot& slot = s.pool[index];
    ++slot.generation;
    slot.live = true;
    ++s.liveCount;
    return {index, slot.generation};
}

void Lifetimes::Release(LifetimeId id) {
    Slots& s = S();
    if (!Alive(id)) return;
    LifetimeSlot& slot = s.pool[id.index];
    slot.live = false;
    ++slot.generation;  // every handle to the old generation now tests as none
    s.pool.Release(id.index);
    --s.liveCount;
}

bool Lifetimes::Alive(LifetimeId id) {
    const Slots& s = S();
    // A slot past the table or a generation ahead of it was never issued here.
    DUSKREACH_ASSERT(s.pool.Contains(id.index) && id.generation <= s.pool[id.index].generation,
                     "lifetime id not issued by this process");
    return id.index != 0 && s.pool.Holds(id.index, id.generation) && s.pool[id.index].live;
}

std::uint32_t Lifetimes::LiveCount() { return S().liveCount; }

}  // namespace Duskreach::Engine
