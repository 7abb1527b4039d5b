/*
 * Applies a choice of temporary boosts to the enemy that uses the ability. StartEffect raises one
 * combat hub event for each enabled part, passing the common duration where the event takes one,
 * and reports the finish at once. What must happen later is left to two small routines on the
 * user, ShieldFall and ActionEnd, which wait for that duration and then announce the end on the
 * hub.
 */
#include "enemies/effects/apply_self_buff_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "enemies/effects/effect_support.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Enemies::Effects {
namespace {

Engine::Routine ShieldFall(Engine::Handle<Enemy> enemy, float duration) {
    co_await Engine::WaitSeconds(duration);
    // The enemy may have died, vanished or lost its hub during the wait, so all three are tested
    // again before the event is raised.
    if (enemy && !enemy->IsDead() && enemy->combatEvents) enemy->combatEvents->InvokeShieldFallenEvent();
}

Engine::Routine ActionEnd(Engine::Handle<Enemy> enemy, float duration, EnemyAction action) {
    co_await Engine::WaitSeconds(duration);
    if (enemy && !enemy->IsDead() && enemy->combatEvents) enemy->combatEvents->InvokeEnemyActionDurationEndedEvent(action);
}

}  // namespace

int ApplySelfBuffEffect::ShieldPoints(float percentOfMax, int flat, int maxHp) {
    // The sum is rounded as a whole, unlike in the lifeline effect, where the flat part is added
    // afterwards. For 2.5% of 100 plus 1, this gives 3.5 rounded to 4, while the other order gives
    // 2 + 1 = 3.
    return RoundHalfEven(static_cast<double>(percentOfMax) * maxHp / 100.0 + flat);
}

void ApplySelfBuffEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                      Abilities::AbilityEffects::EffectFinished finished) {
    Enemy* enemy = EnemyOf(data ? data->GetUser() : nullptr);
    // A user that is no enemy is logged, whereas a dead enemy or one without a hub is passed over
    // silently. The finish is reported in each case.
    if (!enemy) {
        Engine::Log::Error("Enemy component not found on user");
    } else if (!enemy->IsDead() && enemy->combatEvents) {
        Combat::CombatEvents& hub = *enemy->combatEvents;
        Engine::Object& user = enemy->object();
        if (hasBuffEffect)
            for (const Combat::StatBoost& boost : statBoosts) hub.InvokeStatChangeAppliedEvent(boost.stat, boost.boostValue, duration);
        if (hasShieldEffect) {
            const Combat::Health* health = user.GetComponent<Combat::Health>();
            // Without a Health component the maximum counts as 0, which leaves just the flat
            // value.
            hub.InvokeShieldRaisedEvent(ShieldPoints(percentOfHealthShield, shieldFlatValue, health ? health->GetMaxHP() : 0));
            // With callShieldFall off, this effect never announces the fall of the shield, even
            // after duration has passed.
            if (callShieldFall) Engine::Routines::Start(user, ShieldFall(enemy, duration));
        }
        if (hasMovementSpeedEffect)
            hub.InvokeConditionAppliedEvent(Combat::ConditionType::MoveSpeedUp, duration, movementSpeedBoost / 100.f, user.position(), nullptr);
        if (hasCooldownReductionEffect) hub.InvokeEnemyCdReductionEvent(cooldownReduction, duration);
        if (hasActivationSoundEffect) PlaySound(activationSoundEffect, user.position());
        // Started whichever parts are enabled, so the action's end is announced even for an effect
        // with every flag off.
        Engine::Routines::Start(user, ActionEnd(enemy, duration, enemyAction));
    }
    if (finished) finished();
}

void ApplySelfBuffEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "hasBuffEffect", hasBuffEffect);
    ReadMember(data, "statBoosts", statBoosts);
    ReadMember(data, "hasShieldEffect", hasShieldEffect);
    ReadMember(data, "shieldFlatValue", shieldFlatValue);
    ReadMember(data, "percentOfHealthShield", percentOfHealthShield);
    ReadMember(data, "callShieldFall", callShieldFall);
    ReadMember(data, "hasMovementSpeedEffect", hasMovementSpeedEffect);
    ReadMember(data, "movementSpeedBoost", movementSpeedBoost);
    ReadMember(data, "hasCooldownReductionEffect", hasCooldownReductionEffect);
    ReadMember(data, "cooldownReduction", cooldownReduction);
    ReadMember(data, "hasActivationSoundEffect", hasActivationSoundEffect);
    ReadMember(data, "activationSoundEffect", activationSoundEffect);
    ReadMember(data, "duration", duration);
    ReadMember(data, "enemyAction", enemyAction);
}

}  // namespace Duskreach::Enemies::Effects
