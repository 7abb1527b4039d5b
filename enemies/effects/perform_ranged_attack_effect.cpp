/*
 * Fires the user's ranged attack through its IRangedEntity component, either within StartEffect or
 * from a routine after the delay. Every path calls finished once if it is set, including the one
 * where the user cannot shoot, so the move does not wait on a step that did nothing.
 */
#include "enemies/effects/perform_ranged_attack_effect.h"

#include "abilities/ability_data.h"
#include "combat/ranged_entity.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Enemies::Effects {

namespace {

Engine::Routine DelayedAttack(float delay, Engine::ObjectHandle user, Abilities::AbilityEffects::EffectFinished finished) {
    co_await Engine::WaitSeconds(delay);
    // The user may have gone during the wait, so both the handle and the component are looked up
    // afresh; completion is reported either way.
    if (user)
        if (auto* ranged = user->GetComponent<Combat::IRangedEntity>()) ranged->PerformRangedAttack();
    if (finished) finished();
}

}  // namespace

void PerformRangedAttackEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                            Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    auto* ranged = user ? user->GetComponent<Combat::IRangedEntity>() : nullptr;
    if (!ranged) {
        Engine::Log::Error("User does not have IRangedEntity component");
        if (finished) finished();
        return;
    }
    if (delay > 0.f) {
        Engine::Routines::Start(DelayedAttack(delay, user, std::move(finished)));
        return;
    }
    ranged->PerformRangedAttack();
    if (finished) finished();
}

void PerformRangedAttackEffect::ReadFields(const Engine::Json& data) { Engine::JsonDetail::ReadMember(data, "delay", delay); }

}  // namespace Duskreach::Enemies::Effects
