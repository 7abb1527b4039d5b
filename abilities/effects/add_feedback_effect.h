#pragma once
// A step that completes at once. Announces a screen feedback after a delay; the step completes at once, without waiting for it.
#include "abilities/ability_effect.h"
#include "foundation/shared/feedback_effect_type.h"

namespace Duskreach::Abilities::AbilityEffects {

class AddFeedbackEffect : public AbilityEffect {
public:
    Foundation::FeedbackEffectType effectType = Foundation::FeedbackEffectType::None;
    float delay = 0.f;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
