#pragma once
// A set of strikes scattered over a square around the aimed point, all drawn at once and
// started delayBetweenInstances apart, each telegraphed for its charge time. The telegraph of
// the whole area, when shown, is taken off the ground once the last strike has landed.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "enemies/effects/area_strike.h"

#include <vector>

namespace Duskreach::Enemies::Effects {

class ApplyMultiAoeEffect : public Abilities::AbilityEffects::AbilityEffect, public Utility::IPreloadablePoolObject {
public:
    bool waitForAbilityEnd = true;
    float outerRange = 0.f;
    bool showOuterRangeIndicator = false;
    std::string outerIndicatorPoolKey;
    std::string outerRangeIndicatorMaterial;
    int numberOfInstances = 0;
    float instanceChargeTime = 0.f;
    float delayBetweenInstances = 0.f;
    bool showInstanceIndicator = true;
    std::string instanceIndicatorPoolKey;
    std::string instanceIndicatorMaterial;
    // castRadius is the strike's radius; ellipseCast its flattening.
    StrikeSettings strike;

    // The strike points around the centre, in draw order.
    std::vector<Engine::Vec3> DrawPoints(Engine::Vec3 centre) const;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data, Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;
};

}  // namespace Duskreach::Enemies::Effects
