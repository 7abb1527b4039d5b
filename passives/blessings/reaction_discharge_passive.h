#pragma once
// One grade of ReactionDischarge: the player's reagent and reaction damage charges it; a full
// charge bursts in a growing field as soon as enough enemies stand close, its damage growing with
// the charge; then a rest.
#include "combat/damage_parameters.h"
#include "combat/impact_effect_so.h"
#include "foundation/resources/sound_effect_so.h"
#include "passives/passive_ability.h"

#include <memory>

namespace Duskreach::Passives {

class ReactionDischargePassive : public PassiveAbility {
public:
    Foundation::SoundEffectSO activationSoundEffect;
    Combat::DamageParameters damageParameters;
    std::shared_ptr<const Abilities::ImpactEffectSO> impactEffect;
    float range = 3.f;  // enemies counted strictly within
    int damageThreshold = 300;
    float cooldown = 8.f;
    int enemiesNearby = 1;  // strictly more are needed
    float damageChargeMultiplier = 0.1f;
    // Fields of the component's template.
    float searchInterval = 0.25f;
    float initialScale = 0.3f;  // the field's radius as it bursts
    float endScale = 3.f;       // and fully grown
    float tweenScaleDuration = 0.3f;
    float tweenDuration = 0.6f;

    ReactionDischargePassive() { passiveCategory = Player::PassiveCategory::ReactionDischarge; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, ReactionDischargePassive& passive);

}  // namespace Duskreach::Passives
