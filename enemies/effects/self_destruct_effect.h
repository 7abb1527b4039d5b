#pragma once
#include "abilities/ability_effect.h"

namespace Duskreach::Enemies::Effects {

// The enemy dies by its own hand one frame after the move starts; the move has completed by then.
class SelfDestructEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
};

}  // namespace Duskreach::Enemies::Effects
