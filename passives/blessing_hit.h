#pragma once
// The hit a blessing deals to an enemy: a copy of the grade's parameters with the player's passive
// damage added, computed against the enemy, applied and reported game-wide with the blessing's
// category and no skill action, so on-hit listeners can tell it from the player's own hits.
#include "combat/damage_parameters.h"
#include "foundation/shared/passive_category.h"

#include <string>

namespace Duskreach::Combat {
class EnemyEntity;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Passives {

// The grade's parameters with PASSIVE_DAMAGE (a fraction) added to the multiplier.
Combat::DamageParameters BlessingDamageCopy(const Combat::DamageParameters& asset, const Combat::EntityStats* player);

// Sets the adaptive type, then the direct hit; reported whatever the health made of it.
void DealBlessingHit(Combat::DamageParameters& param, Combat::EntityStats* player, Combat::EnemyEntity& enemy,
                     Player::PassiveCategory category);

// The direct hit with the parameters' own damage type.
void DealBlessingDirectHit(const Combat::DamageParameters& param, Combat::EntityStats* player, Combat::EnemyEntity& enemy,
                           Player::PassiveCategory category);

// The run's totals of a category, for the last lines of a blessing's tooltip; the run statistics
// name them, 0 without.
using PassiveTotal = int (*)(Player::PassiveCategory);
inline PassiveTotal passiveDamageDealt = nullptr;
inline PassiveTotal passiveMaxDamage = nullptr;
std::string RunStatisticsLine(Player::PassiveCategory category);

}  // namespace Duskreach::Passives

namespace Duskreach::Combat {
struct DamageResult;
}
namespace Duskreach::Passives {
// The enemy a reported hit struck, from the hit's target; none when it was not an enemy.
Combat::EnemyEntity* StruckEnemy(const Combat::DamageResult& result);
}  // namespace Duskreach::Passives
