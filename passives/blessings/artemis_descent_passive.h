#pragma once
// One grade of ArtemisDescent: a ring of arrows circles above the player; a dodge with an enemy
// in range sinks the ring and shoots every arrow at the enemy in range with the most hit points.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "passives/passive_ability.h"

#include <optional>

namespace Duskreach::Passives {

class ArtemisDescentPassive : public PassiveAbility {
public:
    Combat::DamageParameters arrowParam;
    std::optional<Combat::ConditionParameters> condiParam;
    int arrowsNumber = 3;
    float cooldown = 6.f;
    float range = 6.f;

    ArtemisDescentPassive() { passiveCategory = Player::PassiveCategory::ArtemisDescent; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, ArtemisDescentPassive& passive);

}  // namespace Duskreach::Passives
