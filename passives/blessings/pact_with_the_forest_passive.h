#pragma once
// One grade of PactWithTheForest: a basic attack off cooldown summons sylvan spirits one after
// another near random enemies in range; each shoots one arrow at its enemy.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class PactWithTheForestPassive : public PassiveAbility {
public:
    Combat::DamageParameters param;
    Combat::ConditionParameters condiParam;
    int summonsPerAttack = 2;
    float cooldown = 4.f;
    float childRange = 6.f;

    PactWithTheForestPassive() { passiveCategory = Player::PassiveCategory::PactWithTheForest; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, PactWithTheForestPassive& passive);

}  // namespace Duskreach::Passives
