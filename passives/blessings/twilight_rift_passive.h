#pragma once
// One grade of TwilightRift: melee basic attacks blink the player toward the closest enemy, and
// basic-attack hits send rift waves from the struck enemy away from the player: one wave off
// cooldown, a fan of several when the hit kills.
#include "combat/damage_parameters.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class TwilightRiftPassive : public PassiveAbility {
public:
    float waveCooldown = 2.f;
    float size = 1.f;
    Combat::DamageParameters damageParameters;
    float waveSpeed = 8.f;
    float waveDistance = 4.f;
    int instances = 3;
    float angle = 25.f;
    float blinkRange = 5.f;
    float blinkDistance = 1.2f;
    float blinkSpeed = 16.f;

    TwilightRiftPassive() { passiveCategory = Player::PassiveCategory::TwilightRift; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, TwilightRiftPassive& passive);

}  // namespace Duskreach::Passives
