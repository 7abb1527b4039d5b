/*
 * Consumes the condition stacks on the target and deals one hit that grows with their number.
 * StartEffect checks that both sides have what the hit needs and starts Detonate on the user. That
 * routine plays the impact visual, waits damageDelay, checks both sides again, removes the stacks
 * and passes their count to DetonationParameters for the damage calculation. If the first check
 * fails, the finish is reported at once without a hit.
 */
#include "enemies/effects/apply_stacks_detonation_effect.h"

#include "abilities/ability_data.h"
#include "combat/condition_damage_handler.h"
#include "combat/damage_calculator.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/impact_effect_so.h"
#include "foundation/shared/damage_result.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Enemies::Effects {
namespace {

using Finished = Abilities::AbilityEffects::EffectFinished;

Engine::Routine Detonate(ApplyStacksDetonationEffect self, Engine::Handle<Combat::EntityStats> user,
                         Engine::Handle<Combat::EntityStats> target, Finished finished) {
    // Played before the delay, so the visual leads the damage by damageDelay seconds.
    if (self.impactEffect && target) self.impactEffect->PlayImpactVfx(target->object().position());
    if (self.damageDelay > 0.f) co_await Engine::WaitSeconds(self.damageDelay);
    // Either side can vanish and the target can die during the delay, so the checks made by
    // StartEffect no longer hold. When they fail, stacks and health are left alone and the routine
    // goes on to its finish.
    if (user && target) {
        auto* handler = target->object().GetComponent<Combat::ConditionDamageHandler>();
        auto* health = target->object().GetComponent<Combat::Health>();
        if (handler && health && !health->IsDead()) {
            int stacks = 0;
            // The stacks must be removed before the damage is calculated, because this call
            // supplies the count. With none to remove the hit still lands, without any extra
            // bonus.
            handler->RemoveConditionStacks(self.conditionType, stacks, self.allConditions);
            const Combat::DamageParameters hit = self.DetonationParameters(stacks);
            health->TakeDamage(Combat::DamageCalculator::CalculateDamage(hit, user.get(), target.get()));
        }
    }
    // Keeps the callback at least one frame away from the hit, even when damageDelay is 0.
    co_await Engine::NextFrame();
    if (finished) finished();
}

}  // namespace

Combat::DamageParameters ApplyStacksDetonationEffect::DetonationParameters(int stacks) const {
    Combat::DamageParameters clone = damageParameters.Clone();
    // Works on a clone so that the configured parameters stay as read and bonuses do not pile up
    // over repeated uses. A bonus of 10 with 5 per stack and 3 stacks gives 25.
    clone.instanceDamageBonus = damageParameters.instanceDamageBonus + damageBonusPerStack * static_cast<float>(stacks);
    return clone;
}

void ApplyStacksDetonationEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Finished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    Engine::Object* target = data ? data->GetTarget() : nullptr;
    Combat::EntityStats* userStats = user ? user->GetComponent<Combat::EntityStats>() : nullptr;
    Combat::EntityStats* targetStats = target ? target->GetComponent<Combat::EntityStats>() : nullptr;
    const Combat::Health* health = target ? target->GetComponent<Combat::Health>() : nullptr;
    // The handler is required as well: a target that cannot hold condition stacks is not hit at
    // all.
    const bool ready = userStats && targetStats && health && !health->IsDead() &&
                       target->GetComponent<Combat::ConditionDamageHandler>();
    if (!ready) {
        if (finished) finished();
        return;
    }
    Engine::Routines::Start(*user, Detonate(*this, userStats, targetStats, std::move(finished)));
}

void ApplyStacksDetonationEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "allConditions", allConditions);
    ReadMember(data, "damageDelay", damageDelay);
    ReadMember(data, "conditionType", conditionType);
    ReadMember(data, "damageParameters", damageParameters);
    ReadMember(data, "damageBonusPerStack", damageBonusPerStack);
    // Loaded only when the entry is a string; otherwise impactEffect keeps its value, and an empty
    // one simply means no visual.
    if (auto it = data.find("impactEffect"); it != data.end() && it->is_string())
        impactEffect = Abilities::LoadImpactEffect(it->get<std::string>());
}

void ApplyStacksDetonationEffect::PreloadPoolableObjects() {
    if (impactEffect && !impactEffect->impactVfxPoolKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impactEffect->impactVfxPoolKey);
}

}  // namespace Duskreach::Enemies::Effects
