#pragma once
// One grade of SoulFire: a burning aura round the player fed by the souls of the enemies it
// kills; every N souls a step of damage reduction, up to a cap.
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class SoulFirePassive : public PassiveAbility {
public:
    float soulFireRange = 1.8f;  // the aura's radius
    float baseDamage = 6.f;
    float baseDamagePerSoul = 0.2f;
    float baseBurnChance = 5.f;        // percent
    float chanceToBurnPerSoul = 0.1f;  // percent points
    int soulsRequiredForDamageReduction = 10;
    float damageReductionNSouls = 1.f;  // one step, DMG_REDUCTION points
    float maxDamageReduction = 10.f;

    SoulFirePassive() { passiveCategory = Player::PassiveCategory::SoulFire; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, SoulFirePassive& passive);

}  // namespace Duskreach::Passives
