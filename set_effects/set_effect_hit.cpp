/*
 * Turns damage parameters into a hit on an enemy. Strike computes the result from both sides'
 * stats and passes it to ApplyStrike, which takes the health and then raises the game-wide damage
 * event. Both test Alive first, so a dead enemy neither loses health nor raises an event.
 */
#include "set_effects/set_effect_hit.h"

#include "combat/damage_calculator.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/skill_action.h"

namespace Duskreach::SetEffects {

Combat::DamageParameters SkillDamageCopy(const Combat::DamageParameters& asset, const Combat::EntityStats* player) {
    // The asset's parameters are shared, so the bonus goes into a copy and cannot pile up from
    // strike to strike. A multiplier of 1.5 with a skill damage of 0.2 becomes 1.7.
    Combat::DamageParameters copy = asset.Clone();
    if (player) copy.multiplier += player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE);
    return copy;
}

bool Alive(const Combat::EnemyEntity* enemy) {
    // An enemy that is inactive, or has no Health, counts as not alive too.
    if (!enemy || !enemy->object().activeInHierarchy()) return false;
    const Combat::Health* health = enemy->health.get();
    return health && !health->IsDead();
}

Combat::EnemyEntity* EnemyOf(const Combat::EntityStats* stats) {
    return stats ? stats->object().GetComponent<Combat::EnemyEntity>() : nullptr;
}

bool IsPlayer(const Combat::EntityStats* stats) {
    return stats && stats->object().CompareTag(Foundation::Settings::playerTag);
}

bool ApplyStrike(Combat::EnemyEntity& enemy, const Combat::DamageResult& result, Player::PassiveCategory category) {
    if (!Alive(&enemy)) return false;
    if (Combat::Health* health = enemy.health.get()) health->TakeDamage(result);
    // Raised after the damage, so listeners see the enemy's health as the hit left it, even when
    // the hit killed it.
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(enemy.AsEnemy(), result, Combat::ReactionType::None, category,
                                                          Player::SkillAction::None);
    return true;
}

int Strike(const Combat::DamageParameters& param, Combat::EntityStats* player, Combat::EnemyEntity& enemy, Player::PassiveCategory category) {
    if (!Alive(&enemy)) return 0;
    const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(param, player, enemy.entityStats.get());
    return ApplyStrike(enemy, result, category) ? result.damageAmount : 0;
}

}  // namespace Duskreach::SetEffects
