#pragma once
// One grade of OathOfTheCorrupted: every half second a field of spikes rises under a random
// enemy near the player and strikes all enemies in it a few times; after a number of fields the
// blessing rests.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "foundation/resources/sound_effect_so.h"
#include "passives/passive_ability.h"

#include <memory>

namespace Duskreach::Passives {

class OathOfTheCorruptedPassive : public PassiveAbility {
public:
    Combat::DamageParameters param;
    std::shared_ptr<const Combat::ConditionParameters> condiParam = std::make_shared<Combat::ConditionParameters>();
    int instances = 3;
    int hits = 3;
    float radius = 5.f;  // search radius round the player
    float cooldown = 6.f;
    float hitRate = 0.3f;
    // Fields of the spike field's template.
    float spikesDuration = 1.5f;
    float spikesRadius = 1.2f;
    Foundation::SoundEffectSO burstSfx;

    OathOfTheCorruptedPassive() { passiveCategory = Player::PassiveCategory::OathOfTheCorrupted; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, OathOfTheCorruptedPassive& passive);

}  // namespace Duskreach::Passives
