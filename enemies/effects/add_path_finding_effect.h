#pragma once
// The enemy walks after the move's target by path finding for a while, either with its normal
// walk or in the path finder's ability-motion mode. A user that dies first never reports.
#include "abilities/ability_effect.h"

namespace Duskreach::Enemies::Effects {

class AddPathFindingEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    bool triggerRunAnimation = false;
    float duration = 0.f;
    float moveSpeedModifier = 0.f;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
