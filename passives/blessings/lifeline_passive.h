#pragma once
// One grade of Lifeline: the first hit that leaves the player low raises a shield worth a share
// of maximum health; a shield still up after a while turns partly into healing. While the player
// has any shield its damage reduction is raised.
#include "foundation/resources/sound_effect_so.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class LifelinePassive : public PassiveAbility {
public:
    Foundation::SoundEffectSO activationSoundEffect;
    float cooldown = 20.f;               // recharge once the shield is gone
    float shieldDuration = 5.f;          // a remaining shield converts after this
    float amountToConvertInHealth = 50.f;  // percent of what is left
    float activationCondition = 30.f;    // percent of maximum HP
    float shieldPointsPercent = 20.f;    // percent of maximum HP
    float shieldedDamageReduction = 10.f;  // DMG_REDUCTION points while shielded

    LifelinePassive() { passiveCategory = Player::PassiveCategory::Lifeline; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, LifelinePassive& passive);

}  // namespace Duskreach::Passives
