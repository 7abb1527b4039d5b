/*
 * Collects the living, fully materialized enemies around a point into the caller's buffer and
 * draws a random one from such a list. The buffer holds plain pointers that own nothing.
 */
#include "passives/enemies_in_range.h"

#include "combat/enemy_entity.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "passives/alive_enemies.h"
#include "passives/enemy_facts.h"

namespace Duskreach::Passives {

void EnemiesInRange(Engine::Vec3 center, float rangeSqr, RangeEdge edge, std::vector<Combat::EnemyEntity*>& into) {
    into.clear();
    const AliveEnemies alive;
    for (Combat::EnemyEntity* enemy : alive) {
        const Combat::Health* health = enemy->health.get();
        if (!health || health->IsDead() || IsMaterializing(*enemy)) continue;
        const Engine::Vec3 d = enemy->object().position() - center;
        const float sqr = d.x * d.x + d.y * d.y + d.z * d.z;
        // The caller passes the range already squared: for a range of 8 that is 64, and an enemy
        // at exactly 8 is taken by Inclusive but not by Strict.
        if (edge == RangeEdge::Inclusive ? sqr <= rangeSqr : sqr < rangeSqr) into.push_back(enemy);
    }
}

Combat::EnemyEntity* PickRandomEnemy(const std::vector<Combat::EnemyEntity*>& enemies) {
    // Returns before the shared generator is touched, so an empty list uses up no draw.
    if (enemies.empty()) return nullptr;
    return enemies[static_cast<std::size_t>(Engine::SharedRandom::Next(0, static_cast<int>(enemies.size())))];
}

}  // namespace Duskreach::Passives
