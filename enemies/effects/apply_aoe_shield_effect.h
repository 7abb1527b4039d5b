#pragma once
#include "abilities/ability_effect.h"
#include "engine/physics/layer_mask.h"

namespace Duskreach::Enemies::Effects {

// Grants shield points at once to allies, from each receiver's own maximum hit points.
class ApplyAoeShieldEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    bool isGlobal = false;
    Engine::LayerMask layerMask = Engine::LayerMask::Everything();
    float range = 0.f;
    int shieldFlatValue = 0;
    float percentOfHealthShield = 0.f;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Enemies::Effects
