#pragma once
// A step that completes at once. Hands an impact visual to the user's hitboxes for their next hits.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/impact_effect_so.h"

#include <memory>

namespace Duskreach::Abilities::AbilityEffects {

class AddImpactEffect : public AbilityEffect, public Utility::IPreloadablePoolObject {
public:
    std::shared_ptr<const ImpactEffectSO> impactEffect;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
