#pragma once
// An enemy step that charges energy rays through a point at or near the target, each from a
// random direction and telegraphed on the ground, then hits every ground hit box along the ray.
// A charged ray still strikes when the enemy dies; no new ray starts after. It reports
// completion at once.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"

#include <memory>
#include <string>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Combat {
class ConditionParameters;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Enemies::Effects {

class ApplyEnergyRayEffect : public Abilities::AbilityEffects::AbilityEffect,
                             public Utility::IPreloadablePoolObject,
                             public std::enable_shared_from_this<ApplyEnergyRayEffect> {
public:
    std::string rayPoolKey;
    float raySize = 1.f;
    bool showIndicator = true;
    std::string indicatorPoolKey;
    std::shared_ptr<const Engine::Material> indicatorMaterial;
    // x: the ray's width, y: its length.
    Engine::Vec3 indicatorSize{1.f, 1.f, 1.f};
    int numberOfRayInstances = 1;
    float rayChargeDuration = 0.f;
    float delayBetweenInstances = 0.f;
    float minAngle = 0.f;
    float maxAngle = 360.f;
    bool sparseAroundTarget = false;
    float distanceFromTarget = 0.f;
    Engine::LayerMask layerMask;
    float effectsDelay = 0.f;
    bool doDamage = true;
    Combat::DamageParameters damageParameters;
    bool applyElement = false;
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    float chanceToApply = 0.f;
    bool applyConditions = false;
    std::shared_ptr<const Combat::ConditionParameters> conditions;
    std::shared_ptr<const Abilities::ImpactEffectSO> impactEffectSO;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;

    // The hits of one ray through centre along direction: every ground hit box its cast touches.
    int StrikeRay(Engine::Vec3 centre, Engine::Vec3 direction, Combat::EntityStats* caster) const;
};

}  // namespace Duskreach::Enemies::Effects
