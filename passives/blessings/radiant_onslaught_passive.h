#pragma once
// One grade of RadiantOnslaught: whenever it is ready, an onslaught of radiant shots at random
// enemies in range, each stronger than the last, each rolling one set of conditions; then a rest.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "foundation/resources/sound_effect_so.h"
#include "passives/passive_ability.h"

#include <memory>
#include <vector>

namespace Duskreach::Passives {

class RadiantOnslaughtPassive : public PassiveAbility {
public:
    Combat::DamageParameters damageParameters;
    // One entry is drawn per hit.
    std::vector<std::shared_ptr<const Combat::ConditionParameters>> condiParams;
    float damageIncreasePerRound = 2.f;  // base damage per shot fired in the onslaught
    int onslaughtHits = 5;
    float fireRate = 4.f;  // shots per second
    float hitDelay = 0.15f;
    float range = 6.f;
    float cooldown = 8.f;
    // Fields of the component's template.
    std::shared_ptr<const Abilities::ImpactEffectSO> impactEffect;
    Foundation::SoundEffectSO shootSfx;

    RadiantOnslaughtPassive() { passiveCategory = Player::PassiveCategory::RadiantOnslaught; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, RadiantOnslaughtPassive& passive);

}  // namespace Duskreach::Passives
