#pragma once
// A step that completes at once. Hands a damage record to the user's hitboxes, dealt with the user's own stat sheet.
#include "abilities/ability_effect.h"
#include "combat/damage_parameters.h"

namespace Duskreach::Abilities::AbilityEffects {

class AddDamageEffect : public AbilityEffect {
public:
    Combat::DamageParameters damageParameters;
    bool isAoe = false;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
