#pragma once
// An enemy step that fires pooled projectiles across a point at or near the target, each from
// a random direction and each announced by a ray telegraph over its charge time. A shot that
// was telegraphed still fires when the enemy dies; no new shot starts after. It reports
// completion once: after the last shot, or at once without waitForAbilityEnd.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/element_type.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

#include <memory>
#include <string>

namespace Duskreach::Abilities {
class ProjectileData;
}
namespace Duskreach::Combat {
class ConditionParameters;
}

namespace Duskreach::Enemies::Effects {

class ApplyDirectionProjectileEffect : public Abilities::AbilityEffects::AbilityEffect,
                                       public Utility::IPreloadablePoolObject,
                                       public std::enable_shared_from_this<ApplyDirectionProjectileEffect> {
public:
    std::shared_ptr<Abilities::ProjectileData> projectile;
    bool applyElement = false;
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    float chanceToApply = 0.f;
    bool applyConditions = false;
    std::shared_ptr<const Combat::ConditionParameters> conditions;
    int numberOfInstances = 1;
    float projectileChargeDuration = 0.f;
    float delayBetweenInstances = 0.f;
    float minAngle = 0.f;
    float maxAngle = 360.f;
    bool sparseAroundTarget = false;
    float distanceFromTarget = 0.f;
    bool waitForAbilityEnd = true;
    bool showIndicator = true;
    std::string indicatorPoolKey;
    std::shared_ptr<const Engine::Material> indicatorMaterial;
    Engine::Vec3 indicatorSize{1.f, 1.f, 1.f};

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;
};

// The crossing point of a shot or ray: the target's position, or scattered at a fixed distance
// from it in a uniform direction.
Engine::Vec3 ScatteredPoint(Engine::Vec3 target, bool sparse, float distance);

}  // namespace Duskreach::Enemies::Effects
