#pragma once
// A step of the player's skills that consumes damage-over-time stacks on the enemies in reach of
// the player's basic attack and turns them into damage: one multiplied hit, or one hit per stack
// with a pause between. Completes at once.
#include "abilities/ability_effect.h"
#include "foundation/shared/condition_type.h"
#include "combat/damage_parameters.h"
#include "foundation/shared/i_description_getter.h"

#include <vector>

namespace Duskreach::Abilities::AbilityEffects {

class AddStacksRemovalEffect : public AbilityEffect, public UI::IDescriptionGetter {
public:
    std::vector<Combat::ConditionType> conditionToRemove;
    Combat::DamageParameters damageParameters;
    bool dealDamagePerEachStack = false;
    float damageDelay = 0.f;
    bool dealHpPercentDamage = false;
    float hpPercentDamagePerStack = 0.f;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    std::string GetDescription() const override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
