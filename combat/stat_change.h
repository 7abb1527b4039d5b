#pragma once
// One timed or stackable stat change, and the pair that carries a passive stat boost.
// A change made from numbers always gets a fresh identifier, so two changes with equal numbers
// are still two changes; equality and hashing look at the identifier alone.
#include "foundation/shared/stats.h"
#include "engine/save/json.h"

#include <cstddef>
#include <cstdint>

namespace Duskreach::Combat {

// A 128-bit random identifier (a version 4 GUID).
struct StatChangeId {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    static StatChangeId New();
    constexpr bool operator==(const StatChangeId&) const = default;
};

class StatChange {
public:
    StatChange(Stats stat, float change, float duration);

    Stats Stat;
    // Percent points for a percentage stat, percent of the value for the others.
    float Change;
    // Seconds; used by timed changes only.
    float Duration;
    StatChangeId identifier;

    void SetChange(float change) { Change = change; }

    friend bool operator==(const StatChange& a, const StatChange& b) { return a.identifier == b.identifier; }
};

struct StatChangeHash {
    std::size_t operator()(const StatChange& c) const noexcept {
        return static_cast<std::size_t>(c.identifier.high ^ (c.identifier.low * 0x9E3779B97F4A7C15ull));
    }
};

struct StatBoost {
    Stats stat = Stats::NONE;
    float boostValue = 0.f;
};

DUSKREACH_RECORD(StatBoost, stat, boostValue)

}  // namespace Duskreach::Combat
