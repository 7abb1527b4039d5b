#pragma once
// One grade of Bloodlust: while the player is hurt, hits on enemies may steal a share of their
// damage as hit points, and a tenth of that as mana.
#include "foundation/resources/sound_effect_so.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class BloodlustPassive : public PassiveAbility {
public:
    float chanceToTrigger = 20.f;   // percent per qualifying hit
    float lifeStealPercent = 10.f;  // percent of the hit's damage
    Foundation::SoundEffectSO soundEffect;

    BloodlustPassive() { passiveCategory = Player::PassiveCategory::EssenceDrainer; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, BloodlustPassive& passive);

}  // namespace Duskreach::Passives
