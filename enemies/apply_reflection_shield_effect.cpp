/*
 * Loads the settings of a reflection shield from JSON and raises the shield on the enemy that uses
 * the ability. ReadFields fills the object, PreloadPoolableObjects asks for the impact visuals to
 * be pooled, and StartEffect announces the object itself through the enemy's combat events.
 * Reflects is the question to ask for each damage type.
 */
#include "enemies/apply_reflection_shield_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "combat/impact_effect_so.h"
#include "enemies/effects/area_strike.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/shared/game_static_events.h"

#include <algorithm>

namespace Duskreach::Enemies {

bool ApplyReflectionShieldEffect::Reflects(Combat::DamageType type) const {
    return reflectedDamageTypes.empty() ||
           std::find(reflectedDamageTypes.begin(), reflectedDamageTypes.end(), type) != reflectedDamageTypes.end();
}

void ApplyReflectionShieldEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                              Abilities::AbilityEffects::EffectFinished finished) {
    // Every step of the chain may be null: the data, its user, or the user's Enemy component. All
    // of these end in the error branch below.
    Engine::Object* user = data ? data->GetUser() : nullptr;
    Enemy* enemy = user ? user->GetComponent<Enemy>() : nullptr;
    // The event carries a raw pointer to this object, not a copy of the settings, so the object
    // must outlive the shield that reads it.
    if (enemy && enemy->combatEvents)
        enemy->combatEvents->InvokeReflectionShieldActivatedEvent(this);
    else
        Engine::Log::Error("Enemy is null");
    // Called on the error path as well, so whatever waits for this effect is not left hanging. The
    // shield's duration is not waited for.
    if (finished) finished();
}

void ApplyReflectionShieldEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "reflectionShieldDuration", reflectionShieldDuration);
    ReadMember(data, "reflectedDamageTypes", reflectedDamageTypes);
    ReadMember(data, "reflectDamageTaken", reflectDamageTaken);
    ReadMember(data, "damageReflectedPercent", damageReflectedPercent);
    ReadMember(data, "dealsDamageOnReflect", dealsDamageOnReflect);
    ReadMember(data, "reflectDamageParameters", reflectDamageParameters);
    ReadMember(data, "applyElementOnReflect", applyElementOnReflect);
    ReadMember(data, "elementType", elementType);
    ReadMember(data, "elementReflectionChance", elementReflectionChance);
    ReadMember(data, "applyConditionOnReflect", applyConditionOnReflect);
    reflectedCondition = Effects::ReadConditions(data, "reflectedCondition");
    ReadMember(data, "hasImpactEffect", hasImpactEffect);
    // The data holds the impact effect as a text name to be loaded. If the member is absent or not
    // a string, the pointer keeps its earlier value.
    if (auto it = data.find("impactEffect"); it != data.end() && it->is_string())
        impactEffect = Abilities::LoadImpactEffect(it->get<std::string>());
}

void ApplyReflectionShieldEffect::PreloadPoolableObjects() {
    // An effect with an empty pool key has nothing to pool, so no request is raised.
    if (impactEffect && !impactEffect->impactVfxPoolKey.empty())
        Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(impactEffect->impactVfxPoolKey);
}

}  // namespace Duskreach::Enemies
