#pragma once
// One grade of ManaEater: drains a share of the player's mana ten times a second into a run
// total, and every hit the player deals is followed by a burst worth a share of it that grows
// with the total.
#include "combat/impact_effect_so.h"
#include "passives/passive_ability.h"

#include <memory>

namespace Duskreach::Passives {

class ManaEaterPassive : public PassiveAbility {
public:
    float manaDrain = 1.f;            // percent of maximum MP per 0.1 s
    float damagePerKMPDrained = 5.f;  // percent per 1000 MP of the total
    float minExtraDamage = 5.f;       // percent with nothing drained
    float maxMpCap = 20.f;            // cap of the total, in maximum MPs
    // Shown on bursts of 1000 or more (a field of the component's template).
    std::shared_ptr<const Abilities::ImpactEffectSO> manaBurstVfx;

    ManaEaterPassive() { passiveCategory = Player::PassiveCategory::ManaEater; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, ManaEaterPassive& passive);

}  // namespace Duskreach::Passives
