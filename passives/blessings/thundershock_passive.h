#pragma once
// One grade of Thundershock: moving, dodging and attacking charge static; at full charge the next
// qualifying hit releases a lightning chain that jumps from enemy to enemy and shocks each.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class ThundershockPassive : public PassiveAbility {
public:
    Combat::DamageParameters damageParameters;
    Combat::ConditionParameters shockParam;
    int numberOfTargets = 3;
    float effectRange = 4.f;
    int statickStacksTrigger = 100;
    int statickStacksPerStep = 1;
    int statickStacksPerAttack = 5;
    int statickStacksPerDash = 10;

    ThundershockPassive() { passiveCategory = Player::PassiveCategory::Thundershock; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, ThundershockPassive& passive);

}  // namespace Duskreach::Passives
