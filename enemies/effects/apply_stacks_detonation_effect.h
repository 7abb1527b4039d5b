#pragma once
// Consumes the damage-over-time stacks on the target and hits it harder for each: the hit's
// bonus is the asset's own plus damageBonusPerStack for every stack removed.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/damage_parameters.h"
#include "foundation/shared/condition_type.h"

#include <memory>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}

namespace Duskreach::Enemies::Effects {

class ApplyStacksDetonationEffect : public Abilities::AbilityEffects::AbilityEffect, public Utility::IPreloadablePoolObject {
public:
    bool allConditions = false;
    float damageDelay = 0.f;
    Combat::ConditionType conditionType = Combat::ConditionType::None;
    Combat::DamageParameters damageParameters;
    float damageBonusPerStack = 0.f;
    std::shared_ptr<const Abilities::ImpactEffectSO> impactEffect;

    // The hit's parameters after that many stacks: a clone, the asset is never changed.
    Combat::DamageParameters DetonationParameters(int stacks) const;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;
};

}  // namespace Duskreach::Enemies::Effects
