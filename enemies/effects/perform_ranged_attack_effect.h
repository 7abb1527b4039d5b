#pragma once
// An enemy step that asks the enemy's brain to fire its own ranged attack, after an optional
// delay, and then reports completion.
#include "abilities/ability_effect.h"

namespace Duskreach::Enemies::Effects {

class PerformRangedAttackEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    float delay = 0.f;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
