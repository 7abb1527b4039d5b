#pragma once
// What the passives need to know of an enemy beyond its vitals. The enemies sit beside the
// passives, not below them, so the scene set-up names the answers; without them an enemy counts
// as materialized and of no known tier.
#include "combat/enemy_tier.h"
#include "engine/core/handle.h"

#include <optional>

namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Combat {
class EnemyEntity;
}

namespace Duskreach::Passives {

using EnemyMaterializingSource = bool (*)(const Combat::EnemyEntity& enemy);
inline EnemyMaterializingSource enemyMaterializingSource = nullptr;

using EnemyTierSource = std::optional<Enemies::EnemyTier> (*)(Engine::Handle<Enemies::Enemy> enemy);
inline EnemyTierSource enemyTierSource = nullptr;

inline bool IsMaterializing(const Combat::EnemyEntity& enemy) {
    return enemyMaterializingSource && enemyMaterializingSource(enemy);
}
inline std::optional<Enemies::EnemyTier> TierOf(Engine::Handle<Enemies::Enemy> enemy) {
    return enemyTierSource ? enemyTierSource(enemy) : std::nullopt;
}

}  // namespace Duskreach::Passives
