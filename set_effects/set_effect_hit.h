#pragma once
// How a set effect strikes: a copy of its parameters with the player's skill damage added,
// computed against the enemy, applied and reported game-wide with no reaction and no skill
// action, so on-hit listeners can tell it from the player's own hits. Delayed strikes ask
// Alive() first: a second hit on a dead enemy would kill it twice.
#include "combat/damage_parameters.h"
#include "engine/core/math.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/passive_category.h"

#include <cmath>

namespace Duskreach::Combat {
class EnemyEntity;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::SetEffects {

// The parameters with SKILL_DAMAGE (a fraction) added to the multiplier.
Combat::DamageParameters SkillDamageCopy(const Combat::DamageParameters& asset, const Combat::EntityStats* player);

bool Alive(const Combat::EnemyEntity* enemy);
// The enemy whose stats these are; none for the player or a prop.
Combat::EnemyEntity* EnemyOf(const Combat::EntityStats* stats);
// Stats on the object tagged "Player".
bool IsPlayer(const Combat::EntityStats* stats);

// Applies the result to the enemy and reports it; false (nothing done) when the enemy is dead.
bool ApplyStrike(Combat::EnemyEntity& enemy, const Combat::DamageResult& result, Player::PassiveCategory category);
// Computes the hit from the player's stats and strikes; the amount dealt, 0 when nothing was.
int Strike(const Combat::DamageParameters& param, Combat::EntityStats* player, Combat::EnemyEntity& enemy, Player::PassiveCategory category);

// Calls strike(enemy) for the living enemies within radius of centre (inclusive), in spawn
// order, at most cap of them: the area queries of the effects fill fixed buffers.
template <class F>
int ForEnemiesWithin(Engine::Vec3 centre, float radius, int cap, F&& strike);

// x to the nearest integer, ties to the even one.
inline int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace Duskreach::SetEffects

#include "passives/alive_enemies.h"
#include "combat/enemy_entity.h"
#include "engine/core/object.h"

namespace Duskreach::SetEffects {
template <class F>
int ForEnemiesWithin(Engine::Vec3 centre, float radius, int cap, F&& strike) {
    int taken = 0;
    const Passives::AliveEnemies alive;
    for (Combat::EnemyEntity* enemy : alive) {
        if (taken >= cap) break;
        if (!Alive(enemy)) continue;
        const Engine::Vec3 d = enemy->object().position() - centre;
        if (d.x * d.x + d.y * d.y + d.z * d.z > radius * radius) continue;
        ++taken;
        strike(*enemy);
    }
    return taken;
}
}  // namespace Duskreach::SetEffects
