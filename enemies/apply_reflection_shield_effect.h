/*
 * Declares an ability effect whose public fields are filled by ReadFields and then shared by
 * pointer with the listeners of the enemy's combat events. Changing a field while a shield is up
 * therefore changes what that shield reads.
 */
#pragma once
// Raises the enemy's reflection shield; the asset is also the shield's settings, which the
// shield reads while it is up (enemies/reflection_shield.h).
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "foundation/shared/damage_type.h"

#include <memory>
#include <vector>

namespace Duskreach::Abilities {
// A declaration is enough for a shared_ptr member; code that looks inside the effect must include
// its full header.
class ImpactEffectSO;
}
namespace Duskreach::Combat {
class ConditionParameters;
}

namespace Duskreach::Enemies {

class ApplyReflectionShieldEffect : public Abilities::AbilityEffects::AbilityEffect, public Utility::IPreloadablePoolObject {
public:
    // StartEffect reports itself finished at once, so this time doesn't hold up the ability.
    float reflectionShieldDuration = 0.f;
    // Empty: every type reflects.
    std::vector<Combat::DamageType> reflectedDamageTypes;
    bool reflectDamageTaken = false;
    float damageReflectedPercent = 0.f;
    bool dealsDamageOnReflect = false;
    Combat::DamageParameters reflectDamageParameters;
    bool applyElementOnReflect = false;
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    float elementReflectionChance = 0.f;
    bool applyConditionOnReflect = false;
    // Null until the data is read, and const because the condition is shared rather than owned by
    // one shield.
    std::shared_ptr<const Combat::ConditionParameters> reflectedCondition;
    bool hasImpactEffect = false;
    // May be null even after ReadFields, so test it before use.
    std::shared_ptr<const Abilities::ImpactEffectSO> impactEffect;

    bool Reflects(Combat::DamageType type) const;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;
};

}  // namespace Duskreach::Enemies
