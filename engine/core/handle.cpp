#include "engine/core/handle.h"

#include <vector>

namespace Duskreach::Engine {
namespace {

struct Slots {
    std::vector<std::uint32_t> generation{0};  // slot 0 is the none slot
    std::vector<bool> live{false};
    std::vector<std::uint32_t> free;
    std::uint32_t liveCount = 0;
};

Slots& S() {
    static Slots s;
    return s;
}

}  // namespace

LifetimeId Lifetimes::Acquire() {
    Slots& s = S();
    std::uint32_t index;
    if (!s.free.empty()) {
        index = s.free.back();
        s.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.generation.size());
        s.generation.push_back(0);
        s.live.push_back(false);
    }
    ++s.generation[index];
    s.live[index] = true;
    ++s.liveCount;
    return {index, s.generation[index]};
}

void Lifetimes::Release(LifetimeId id) {
    Slots& s = S();
    if (!Alive(id)) return;
    s.live[id.index] = false;
    ++s.generation[id.index];  // every handle to the old generation now tests as none
    s.free.push_back(id.index);
    --s.liveCount;
}

bool Lifetimes::Alive(LifetimeId id) {
    const Slots& s = S();
    // A slot past the table or a generation ahead of it was never issued here.
    DUSKREACH_ASSERT(id.index < s.generation.size() && id.generation <= s.generation[id.index],
                     "lifetime id not issued by this process");
    return id.index != 0 && id.index < s.generation.size() && s.live[id.index] &&
           s.generation[id.index] == id.generation;
}

std::uint32_t Lifetimes::LiveCount() { return S().liveCount; }

}  // namespace Duskreach::Engine
