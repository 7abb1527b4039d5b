/*
 * Raises a shield on the enemy and later turns what is left of it into a heal. StartEffect
 * launches the Lifeline routine on the enemy's object and reports the step finished straight away,
 * so it does not wait for the shield to end. The routine works on its own copy of the effect,
 * announces changes on the enemy's combat hub and reads the shield back from its Health.
 */
#include "enemies/effects/apply_lifeline_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/heal_type.h"
#include "combat/health.h"
#include "enemies/effects/effect_support.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Enemies::Effects {
namespace {

Engine::Routine Lifeline(ApplyLifelineEffect self, Engine::Handle<Enemy> enemy, Engine::Vec3 targetPoint) {
    Combat::CombatEvents* hub = enemy->combatEvents.get();
    Combat::Health* health = enemy->object().GetComponent<Combat::Health>();
    if (!hub || !health) co_return;
    // Only the percentage part is rounded, ties to even: base 50 plus 10% of 1205 HP gives 50 +
    // 120 = 170. The event has to precede the loop, which ends at once if Health shows no shield.
    hub->InvokeShieldRaisedEvent(self.baseShield +
                                 RoundHalfEven(static_cast<double>(self.shieldPercent) * health->GetMaxHP() / 100.0));
    hub->InvokeEnemyActionEvent(self.enemyAction, targetPoint, false);
    float elapsed = 0.f;
    // Time advances in whole checks, so a shieldDuration of 1.2 ends at 1.5 seconds. The handle is
    // tested first because the enemy can vanish during a wait.
    while (enemy && !enemy->IsDead() && health->GetCurrentShield() > 0 && elapsed < self.shieldDuration) {
        co_await Engine::WaitSeconds(ApplyLifelineEffect::kCheckInterval);
        elapsed += ApplyLifelineEffect::kCheckInterval;
    }
    if (!enemy) co_return;
    hub->InvokeEnemyActionDurationEndedEvent(self.enemyAction);
    // A broken shield skips both the heal and the fall event. With 41 points left and a conversion
    // of 50, the heal is 20.5 rounded to 20.
    if (const int left = health->GetCurrentShield(); left > 0) {
        health->Heal(static_cast<float>(RoundHalfEven(static_cast<double>(self.shieldToHpConversion) * left / 100.0)),
                     Combat::HealType::None);
        hub->InvokeShieldFallenEvent();
    }
}

}  // namespace

void ApplyLifelineEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                      Abilities::AbilityEffects::EffectFinished finished) {
    if (Enemy* enemy = EnemyOf(data ? data->GetUser() : nullptr))
        Engine::Routines::Start(enemy->object(), Lifeline(*this, enemy, data->targetPoint));
    if (finished) finished();
}

void ApplyLifelineEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "baseShield", baseShield);
    ReadMember(data, "shieldPercent", shieldPercent);
    ReadMember(data, "shieldToHpConversion", shieldToHpConversion);
    ReadMember(data, "shieldDuration", shieldDuration);
    ReadMember(data, "enemyAction", enemyAction);
}

}  // namespace Duskreach::Enemies::Effects
