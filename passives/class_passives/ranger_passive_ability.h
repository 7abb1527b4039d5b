#pragma once
// The ranger's innate passive: elusive pace on the player, eagle marks on every spawned enemy.
#include "combat/buff_parameters.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class RangerPassiveAbility : public PassiveAbility {
public:
    Combat::BuffParameters buffParameters;
    float eagleSightRange = 8.f;
    // The elusive pace template's fields.
    float initialMarkedDamage = 10.f;
    float markedDamageIncrease = 5.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, RangerPassiveAbility& passive);

}  // namespace Duskreach::Passives
