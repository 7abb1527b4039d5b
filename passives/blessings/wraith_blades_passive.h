#pragma once
// One grade of WraithBlades: with enemies near and every blade home off cooldown, a ring of blades
// flies out round the player, the first at a random enemy in range, and sweeps back.
#include "combat/damage_parameters.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class WraithBladesPassive : public PassiveAbility {
public:
    int bladesNum = 3;
    Combat::DamageParameters bladeParam;
    float contactCd = 0.5f;
    float range = 4.f;
    float cooldown = 5.f;
    float bladeSize = 1.f;

    WraithBladesPassive() { passiveCategory = Player::PassiveCategory::WraithBlades; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, WraithBladesPassive& passive);

}  // namespace Duskreach::Passives
