/*
 * Builds, deals and reports the damage of a blessing, and formats its run totals for the tooltip.
 * A caller takes a private copy from BlessingDamageCopy and passes it to DealBlessingHit, which
 * picks the damage type and hands over to DealBlessingDirectHit for the calculation, the health
 * change and the game-wide event.
 */
#include "passives/blessing_hit.h"

#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "combat/utils.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Passives {

Combat::DamageParameters BlessingDamageCopy(const Combat::DamageParameters& asset, const Combat::EntityStats* player) {
    Combat::DamageParameters copy = asset.Clone();
    // The bonus is added to the multiplier, not multiplied in: 0.8 with a bonus of 0.25 gives
    // 1.05. Without a player the copy keeps the asset's value.
    if (player) copy.multiplier += player->GetCurrentStat(Combat::Stats::PASSIVE_DAMAGE);
    return copy;
}

void DealBlessingHit(Combat::DamageParameters& param, Combat::EntityStats* player, Combat::EnemyEntity& enemy,
                     Player::PassiveCategory category) {
    // Writes into the caller's parameters, so pass a copy and not the shared asset. Without a
    // player the type already set stays.
    if (player) param.damageType = Combat::Utils::AdaptiveDamage(*player);
    DealBlessingDirectHit(param, player, enemy, category);
}

void DealBlessingDirectHit(const Combat::DamageParameters& param, Combat::EntityStats* player, Combat::EnemyEntity& enemy,
                           Player::PassiveCategory category) {
    const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(param, player, enemy.entityStats.get());
    // Damage lands before the event goes out, so listeners run after the health has changed. An
    // enemy without health is still reported.
    if (Combat::Health* health = enemy.health.get()) health->TakeDamage(result);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(enemy.AsEnemy(), result, Combat::ReactionType::None, category,
                                                          Player::SkillAction::None);
}

std::string RunStatisticsLine(Player::PassiveCategory category) {
    const int dealt = passiveDamageDealt ? passiveDamageDealt(category) : 0;
    const int top = passiveMaxDamage ? passiveMaxDamage(category) : 0;
    // Arguments 2 and 3 are the labels, 0 and 1 the values. The text starts with its own line
    // break.
    return Engine::Format("\n{2}: {0}\n{3}: {1}", Foundation::Utils::FormatNumber100k(dealt, 1),
                          Foundation::Utils::FormatNumber10k(top, 1),
                          Foundation::Utils::LocalizeString("GearSetDmgDealt", "Table_GearSets"),
                          Foundation::Utils::LocalizeString("GearSetTopDmg", "Table_GearSets"));
}

}  // namespace Duskreach::Passives

namespace Duskreach::Passives {
Combat::EnemyEntity* StruckEnemy(const Combat::DamageResult& result) {
    Combat::EntityStats* target = result.target.get();
    return target ? target->object().GetComponent<Combat::EnemyEntity>() : nullptr;
}
}  // namespace Duskreach::Passives
