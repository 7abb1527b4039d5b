#pragma once
// The paladin's innate passive: parry mastery on the player. No per-enemy handler.
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "passives/passive_ability.h"

#include <memory>

namespace Duskreach::Passives {

class PaladinPassiveAbility : public PassiveAbility {
public:
    float initialParryChance = 20.f;  // percent
    Combat::DamageParameters reactiveParryDamage;
    // The parry mastery template's fields.
    std::shared_ptr<const Abilities::ImpactEffectSO> reactiveDamageVfx;
    float parryChanceIncrease = 5.f;
    Combat::DamageParameters reactiveParryParam;
    float reactiveDamageDelay = 0.3f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, PaladinPassiveAbility& passive);

}  // namespace Duskreach::Passives
