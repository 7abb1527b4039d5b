/*
 * Strengthens the allies of a support enemy by raising events on each receiver's own combat hub.
 * StartEffect gathers the receivers once, sends each the boosts that are switched on, and starts a
 * BuffTime routine per ally that brackets the buff with an action event and an ended event. Allies
 * who come into range later get nothing, and finished is called without waiting for the duration.
 */
#include "enemies/effects/apply_aoe_buff_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "enemies/effects/ally_support.h"
#include "enemies/effects/apply_self_buff_effect.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Enemies::Effects {
namespace {

Engine::Routine BuffTime(Engine::Handle<Combat::CombatEvents> hub, EnemyAction action, Engine::Vec3 point, float duration) {
    hub->InvokeEnemyActionEvent(action, point, false);
    co_await Engine::WaitSeconds(duration);
    // The ally may have died or been removed during the wait, so both are checked before the end
    // is announced.
    if (hub && IsAlive(&hub->object())) hub->InvokeEnemyActionDurationEndedEvent(action);
}

}  // namespace

void ApplyAoeBuffEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                     Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    if (user) {
        // A global buff has no aimed place, so every ally's action event gets the same fixed point
        // instead of targetPoint.
        const Engine::Vec3 point = isGlobal ? Engine::Vec3{0.f, -1.f, 0.f} : data->targetPoint;
        for (Combat::Health* receiver : SupportReceivers(*user, isGlobal, range, layerMask, ColliderKind::Triggers, true)) {
            Engine::Object& o = receiver->object();
            auto* hub = o.GetComponent<Combat::CombatEvents>();
            // All the boosts travel through the hub, so an ally without one is passed over
            // entirely, sound included.
            if (!hub) continue;
            if (hasActivationSoundEffect && foreachEntity) PlaySound(activationSoundEffect, o.position());
            if (hasStatsBoostEffect)
                for (const Combat::StatBoost& boost : statsToBoost) hub->InvokeStatChangeAppliedEvent(boost.stat, boost.boostValue, duration);
            // Unlike the other boosts, the shield event carries no duration; its size is worked
            // out from this receiver's maximum health, not the user's.
            if (hasShieldEffect)
                hub->InvokeShieldRaisedEvent(ApplySelfBuffEffect::ShieldPoints(percentOfHealthShield, shieldFlatValue, receiver->GetMaxHP()));
            // movementSpeedBoost is a percentage and the event takes a fraction: 25 is sent as
            // 0.25.
            if (hasMovementSpeedEffect)
                hub->InvokeConditionAppliedEvent(Combat::ConditionType::MoveSpeedUp, duration, movementSpeedBoost / 100.f, o.position(), nullptr);
            if (hasCooldownReductionEffect) hub->InvokeEnemyCdReductionEvent(cooldownReduction, duration);
            // The routine belongs to the buffed ally, not to the user, so the buff's end is still
            // announced if the user dies first. Disabling the ally kills the routine, and then no
            // ended event is raised.
            Engine::Routines::Start(o, BuffTime(hub, enemyAction, point, duration), {.killOnDisable = true});
        }
        // Without foreachEntity the sound plays once at the user, even when no ally was reached.
        if (!foreachEntity && hasActivationSoundEffect) PlaySound(activationSoundEffect, user->position());
    }
    if (finished) finished();
}

void ApplyAoeBuffEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "isGlobal", isGlobal);
    ReadMember(data, "range", range);
    ReadMember(data, "duration", duration);
    ReadMember(data, "enemyAction", enemyAction);
    layerMask = ReadMask(data, "layerMask", layerMask);
    ReadMember(data, "hasStatsBoostEffect", hasStatsBoostEffect);
    ReadMember(data, "statsToBoost", statsToBoost);
    ReadMember(data, "hasShieldEffect", hasShieldEffect);
    ReadMember(data, "shieldFlatValue", shieldFlatValue);
    ReadMember(data, "percentOfHealthShield", percentOfHealthShield);
    ReadMember(data, "hasMovementSpeedEffect", hasMovementSpeedEffect);
    ReadMember(data, "movementSpeedBoost", movementSpeedBoost);
    ReadMember(data, "hasCooldownReductionEffect", hasCooldownReductionEffect);
    ReadMember(data, "cooldownReduction", cooldownReduction);
    ReadMember(data, "hasActivationSoundEffect", hasActivationSoundEffect);
    ReadMember(data, "activationSoundEffect", activationSoundEffect);
    ReadMember(data, "foreachEntity", foreachEntity);
}

}  // namespace Duskreach::Enemies::Effects
