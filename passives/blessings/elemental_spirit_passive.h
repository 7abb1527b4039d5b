#pragma once
// One grade of ElementalSpirit: an orbiting spirit recharges, then shoots an elemental laser at up
// to numberOfTargets living enemies near the player, 0.2 s apart, and vanishes to recharge.
#include "combat/damage_parameters.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class ElementalSpiritPassive : public PassiveAbility {
public:
    Combat::DamageParameters damageParameters;
    float searchRange = 6.f;
    float searchInterval = 0.5f;
    int numberOfTargets = 2;
    float spiritCooldown = 8.f;

    ElementalSpiritPassive() { passiveCategory = Player::PassiveCategory::ElementalSpirit; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, ElementalSpiritPassive& passive);

}  // namespace Duskreach::Passives
