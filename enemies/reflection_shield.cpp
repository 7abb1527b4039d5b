/*
 * Answers a player's hit on an enemy while that enemy's shield is up. The component finds its
 * Enemy and listens to that enemy's combat events; an activation event stores the effect and
 * starts a timed routine. Later damage events are checked against the active flag and the stored
 * settings before anything goes to the attacker. Expiry, disabling and the destroy event lower the
 * shield, and the last two also forget the settings.
 */
#include "enemies/reflection_shield.h"

#include "engine/core/chance.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/damage_source.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/impact_effect_so.h"
#include "combat/utils.h"
#include "enemies/apply_reflection_shield_effect.h"
#include "enemies/effects/effect_support.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Enemies {

int EnemyReflectionShield::ReflectedAmount(float percent, int damage) {
    // The percentage is widened to double before the product. 25 percent of 10 is 2.5 and gives 2,
    // while 25 percent of 14 is 3.5 and gives 4.
    return Effects::RoundHalfEven(static_cast<double>(percent) * damage / 100.0);
}

void EnemyReflectionShield::OnCreate() {
    // Climbs from this object towards the root and stops at the first Enemy, so the component may
    // sit at any depth below it.
    for (Engine::Object* o = &object(); o && !enemy_; o = o->parent()) enemy_ = o->GetComponent<Enemy>();
    if (!enemy_) Engine::Log::Error("Enemy component not found");
    if (visualEffect) visualEffect->SetActive(false);
}

void EnemyReflectionShield::OnEnable() {
    // This retry looks at the direct parent alone, not the whole chain. Without an enemy or its
    // event hub nothing is subscribed.
    if (!enemy_ && object().parent()) enemy_ = object().parent()->GetComponent<Enemy>();
    if (!enemy_) return;
    auto* hub = enemy_->object().GetComponent<Combat::CombatEvents>();
    if (!hub) return;
    Keep(hub->OnEnemyReflectionShieldActivated.Subscribe(this, &EnemyReflectionShield::HandleActivated));
    Keep(hub->OnTakeDamage.Subscribe(this, &EnemyReflectionShield::HandleTakeDamage));
    Keep(hub->OnDestroy.Subscribe([this](Combat::CombatEvents*, bool, int) { HandleDestroy(); }));
}

void EnemyReflectionShield::OnDisable() { Drop(); }

void EnemyReflectionShield::Drop() {
    duration_.Kill();
    if (visualEffect) visualEffect->SetActive(false);
    isReflectionShieldActive_ = false;
    settings_ = nullptr;
}

void EnemyReflectionShield::HandleDestroy() { Drop(); }

Engine::Routine EnemyReflectionShield::Duration(Engine::Handle<EnemyReflectionShield> self, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    // The component may be gone after the wait. settings_ stays set here, because the cleared flag
    // alone stops HandleTakeDamage.
    if (!self) co_return;
    if (self->visualEffect) self->visualEffect->SetActive(false);
    self->isReflectionShieldActive_ = false;
}

void EnemyReflectionShield::HandleActivated(ApplyReflectionShieldEffect* effect) {
    if (!effect) return;
    if (visualEffect) visualEffect->SetActive(true);
    // Only the pointer is kept and it is read again at each hit, so the effect must outlive the
    // raised shield.
    settings_ = effect;
    isReflectionShieldActive_ = true;
    // The earlier wait has to end first: a 5 second shield raised again after 3 seconds would
    // otherwise drop at 5 instead of 8.
    duration_.Kill();
    duration_ = Engine::Routines::Start(*this, Duration(this, effect->reflectionShieldDuration), {.killOnDisable = true});
}

void EnemyReflectionShield::HandleTakeDamage(float, int, const Combat::DamageResult& result) {
    if (!isReflectionShieldActive_ || !settings_ || !enemy_) return;
    Combat::EntityStats* attacker = result.caster.get();
    if (!attacker || !attacker->object().CompareTag(Foundation::Settings::playerTag)) return;
    const ApplyReflectionShieldEffect& s = *settings_;
    if (!s.Reflects(result.damageType)) return;
    Engine::Object& attackerObject = attacker->object();
    Combat::EntityStats* mine = enemy_->object().GetComponent<Combat::EntityStats>();
    if (s.reflectDamageTaken)
        if (auto* health = attackerObject.GetComponent<Combat::Health>())
            health->TakeDamage(Combat::DamageResult(mine, attacker, ReflectedAmount(s.damageReflectedPercent, result.damageAmount),
                                                    result.damageType, false, false, false));
    if (s.dealsDamageOnReflect)
        if (const Engine::Collider* collider = attackerObject.GetComponent<Engine::Collider>()) {
            // The chance is rolled only when the element setting is on, and a failed roll still
            // deals the damage, with a null element. Without dealsDamageOnReflect no element is
            // sent at all.
            const Combat::Element* element = s.applyElementOnReflect && Engine::RollPercentBelow(s.elementReflectionChance)
                                                 ? Combat::Utils::GetElement(s.elementType)
                                                 : nullptr;
            Combat::DamageSource::DealDamage(*collider, mine, s.reflectDamageParameters, element, false);
        }
    if (s.applyConditionOnReflect && s.reflectedCondition)
        if (auto* hub = attackerObject.GetComponent<Combat::CombatEvents>()) s.reflectedCondition->ApplyStateConditionEffect(hub, mine);
    if (s.hasImpactEffect && s.impactEffect) s.impactEffect->PlayImpactVfx(attackerObject.position());
}

}  // namespace Duskreach::Enemies
