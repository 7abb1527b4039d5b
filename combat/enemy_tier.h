#pragma once
// The enemy tiers, numbered against their names: Tier5 (0) scores highest, Tier0 (5) is the
// boss tier, built on the boss body.
#include "engine/core/enum_names.h"

namespace Duskreach::Enemies {

enum class EnemyTier : int { Tier5 = 0, Tier4 = 1, Tier3 = 2, Tier2 = 3, Tier1 = 4, Tier0 = 5 };

// A tier's spawn score; 0 for a value outside the table.
inline float GetEnemyTierScore(EnemyTier tier) {
    switch (tier) {
        case EnemyTier::Tier5: return 324.f;
        case EnemyTier::Tier4: return 200.f;
        case EnemyTier::Tier3: return 80.f;
        case EnemyTier::Tier2: return 40.f;
        case EnemyTier::Tier1: return 4.f;
        case EnemyTier::Tier0: return 1.f;
    }
    return 0.f;
}

}  // namespace Duskreach::Enemies

namespace Duskreach::Engine {
template <>
struct EnumNames<Enemies::EnemyTier> {
    static constexpr std::string_view names[] = {"Tier5", "Tier4", "Tier3", "Tier2", "Tier1", "Tier0"};
};
}  // namespace Duskreach::Engine
