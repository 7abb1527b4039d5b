#pragma once
// A step that completes at once. Dispels the user's stat changes: its debuffs, its buffs, or both.
#include "abilities/ability_effect.h"

namespace Duskreach::Abilities::AbilityEffects {

class ApplyDispelEffect : public AbilityEffect {
public:
    bool dispelDebuffs = false;
    bool dispelBuffs = false;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
