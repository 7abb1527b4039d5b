/*
 * Strips the listed conditions from enemies in reach and pays the removed stacks out as damage.
 * StartEffect walks enemies and conditions, and starts a separate DamageRoutine for each condition
 * it removes, bound to the user. The routine prices its hits through the damage calculator, adds
 * the health share from Share, and applies them at once or spaced by damageDelay. Because the
 * routine can outlast StartEffect, it works on its own copy of the step and on handles it checks
 * again.
 */
#include "abilities/effects/add_stacks_removal_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_entity.h"
#include "combat/condition_damage_handler.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/player_entity.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"

#include <cmath>

namespace Duskreach::Abilities::AbilityEffects {

using Combat::EnemyEntity;

namespace {

// Per-stack share of the enemy's maximum health, rounded to nearest with exact halves going to the
// even number by default: 2.5 percent of 300 is 7.5 and gives 8, while 2.5 percent of 100 gives 2.
int Share(const AddStacksRemovalEffect& effect, const Combat::Health& health) {
    if (!effect.dealHpPercentDamage) return 0;
    return static_cast<int>(std::nearbyint(effect.hpPercentDamagePerStack * static_cast<float>(health.GetMaxHP()) / 100.f));
}

// The step is passed by value, so changes to the asset during the waits do not affect hits still
// to come.
Engine::Routine DamageRoutine(AddStacksRemovalEffect effect, Engine::Handle<EnemyEntity> enemy, Engine::Handle<Combat::EntityStats> player,
                              int stacks) {
    if (!effect.dealDamagePerEachStack) {
        if (!enemy || !enemy->health) co_return;
        Combat::DamageResult hit = Combat::DamageCalculator::CalculateDamage(effect.damageParameters, player.get(), enemy->entityStats.get());
        // The share is added before multiplying, so it counts once per stack: a hit of 40 with a
        // share of 8 and 3 stacks deals 144.
        hit.damageAmount = (hit.damageAmount + Share(effect, *enemy->health)) * stacks;
        enemy->health->TakeDamage(hit);
        co_return;
    }
    for (int i = 0; i < stacks; ++i) {
        // Checked before every hit, since the last hit or the pause may have killed or removed the
        // enemy; the remaining stacks are then dropped.
        if (!enemy || !enemy->health || enemy->health->IsDead()) co_return;
        // Calculated afresh for each stack, so stat changes between hits count.
        Combat::DamageResult hit = Combat::DamageCalculator::CalculateDamage(effect.damageParameters, player.get(), enemy->entityStats.get());
        hit.damageAmount += Share(effect, *enemy->health);
        enemy->health->TakeDamage(hit);
        // The hit itself may have destroyed the enemy, and the event below needs it alive as an
        // object.
        if (!enemy) co_return;
        Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(Combat::AsEnemy(enemy.get()), hit, Combat::ReactionType::None,
                                                             Player::PassiveCategory::None, Player::SkillAction::None);
        co_await Engine::WaitSeconds(effect.damageDelay);
    }
}

}  // namespace

void AddStacksRemovalEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    Combat::PlayerEntity* player = user ? user->GetComponent<Combat::PlayerEntity>() : nullptr;
    const Combat::CombatEntity* combat = user ? user->GetComponent<Combat::CombatEntity>() : nullptr;
    if (!player) {
        Engine::Log::Error("Character component not found on user");
    } else if (combat) {
        // A hit that kills can change the set in reach; the walk goes over the set as it was.
        const std::vector<Engine::Handle<EnemyEntity>> enemies = combat->GetEnemiesInRange();
        for (const Engine::Handle<EnemyEntity>& enemy : enemies) {
            for (Combat::ConditionType condition : conditionToRemove) {
                // The enemy can vanish between two conditions, so the handle is tested inside the
                // inner loop before it is used.
                if (!enemy) break;
                auto* handler = enemy->object().GetComponent<Combat::ConditionDamageHandler>();
                if (!handler || !handler->HasCondition(condition)) continue;
                // Filled in by the removal and handed on as the stack count. Two conditions with 3
                // and 2 stacks start two routines, which in per-stack mode run side by side with 3
                // and 2 hits.
                int removed = 0;
                handler->RemoveConditionStacks(condition, removed, false);
                Engine::Routines::Start(*user, DamageRoutine(*this, enemy, player->entityStats, removed));
            }
        }
    }
    // Reported after the routines are started, without waiting for their hits, and also when no
    // player was found.
    if (finished) finished();
}

std::string AddStacksRemovalEffect::GetDescription() const {
    using Foundation::Utils;
    std::string text = "-----" + Utils::LocalizeString("RemoveCondiStacks", "Table_SkillUpgrades") + "\n";
    text += Utils::LocalizeString(dealDamagePerEachStack ? "MultiInstance" : "SingleInstance", "Table_SkillUpgrades") + "\n";
    std::string names;
    for (Combat::ConditionType condition : conditionToRemove) {
        // The separator goes before every name but the first, so an empty list leaves no stray
        // line.
        if (!names.empty()) names += " | ";
        names += Utils::LocalizeString(Combat::ToString(condition), "Table_Stats");
    }
    if (!names.empty()) text += names + "\n";
    text += damageParameters.GetDescription();
    if (dealHpPercentDamage)
        text += Engine::Format("{0}: <color=#FFB51F>{1}%</color>\n", Utils::LocalizeString("HpDmgPer", "Table_Stats"), hpPercentDamagePerStack);
    return text;
}

void AddStacksRemovalEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "conditionToRemove", conditionToRemove);
    ReadMember(data, "damageParameters", damageParameters);
    ReadMember(data, "dealDamagePerEachStack", dealDamagePerEachStack);
    ReadMember(data, "damageDelay", damageDelay);
    ReadMember(data, "dealHpPercentDamage", dealHpPercentDamage);
    ReadMember(data, "hpPercentDamagePerStack", hpPercentDamagePerStack);
}

}  // namespace Duskreach::Abilities::AbilityEffects
