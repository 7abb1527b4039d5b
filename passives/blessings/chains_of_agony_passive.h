#pragma once
// One grade of ChainsOfAgony: every hitRate seconds a chain flies from the player at a random
// enemy within 8 units, striking all it touches; after nrChains chains the blessing rests.
#include "combat/condition_parameters.h"
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "foundation/resources/sound_effect_so.h"
#include "passives/passive_ability.h"

#include <memory>

namespace Duskreach::Passives {

class ChainsOfAgonyPassive : public PassiveAbility {
public:
    Combat::DamageParameters damageParam;
    std::shared_ptr<const Combat::ConditionParameters> condiParam = std::make_shared<Combat::ConditionParameters>();
    float hitRate = 0.6f;
    int nrChains = 3;
    float cooldown = 6.f;
    // Fields of the component's and the chain's templates.
    std::shared_ptr<const Abilities::ImpactEffectSO> chainImpact;
    float chainDuration = 0.35f;
    float chainLength = 8.f;
    Foundation::SoundEffectSO chainLaunchSfx;

    ChainsOfAgonyPassive() { passiveCategory = Player::PassiveCategory::ChainsOfAgony; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, ChainsOfAgonyPassive& passive);

}  // namespace Duskreach::Passives
