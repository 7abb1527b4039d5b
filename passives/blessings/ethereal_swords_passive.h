#pragma once
// One grade of EtherealSwords: swords regrow round the player one every spawnRate seconds; a basic
// attack launches a volley at the nearest enemy, each sword appearing on its side facing the player.
#include "combat/damage_parameters.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class EtherealSwordsPassive : public PassiveAbility {
public:
    Combat::DamageParameters damageParameters;
    int numberOfSwords = 3;
    float searchRange = 7.f;
    float fireRate = 1.f;
    float spawnRate = 3.f;
    float spawnRange = 2.f;
    float speed = 6.f;
    float acceleration = 30.f;
    int spawnSwordsNum = 1;

    EtherealSwordsPassive() { passiveCategory = Player::PassiveCategory::EtherealSwords; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, EtherealSwordsPassive& passive);

}  // namespace Duskreach::Passives
