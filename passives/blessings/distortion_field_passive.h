#pragma once
// One grade of DistortionField: a hit on the player that is not damage over time opens a field
// round the player that pushes every enemy but the bosses away from its centre.
#include "engine/flow/ease.h"
#include "foundation/resources/sound_effect_so.h"
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class DistortionFieldPassive : public PassiveAbility {
public:
    float fieldDuration = 2.f;  // open this long before it starts closing
    float cooldown = 10.f;      // from an opening
    float repelForce = 30.f;    // the acceleration of a pushed enemy
    float expansionDuration = 0.3f;
    float startScale = 0.2f;  // radius closed
    float endScale = 2.5f;    // radius fully open
    Engine::Ease expansionEase = Engine::Ease::OutQuad;
    float fadeDuration = 0.3f;
    Engine::Ease fadeEase = Engine::Ease::Linear;
    // Fields of the component's template.
    Foundation::SoundEffectSO activationSfx;
    Foundation::SoundEffectSO pushSfx;

    DistortionFieldPassive() { passiveCategory = Player::PassiveCategory::DistortionField; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, DistortionFieldPassive& passive);

}  // namespace Duskreach::Passives
