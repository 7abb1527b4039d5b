#pragma once
// An enemy step that fires a fan of pooled projectiles toward the aimed point, the shots spaced
// by a fixed angle and swept in a random or fixed order. The element of the whole volley is
// rolled once. It reports completion after the last shot, or at the start with finishOnStart.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/element_type.h"
#include "engine/core/math.h"

#include <memory>

namespace Duskreach::Abilities {
class ProjectileData;
}
namespace Duskreach::Combat {
class ConditionParameters;
}

namespace Duskreach::Enemies::Effects {

class AddProjectileSpreadEffect : public Abilities::AbilityEffects::AbilityEffect,
                                  public Utility::IPreloadablePoolObject,
                                  public std::enable_shared_from_this<AddProjectileSpreadEffect> {
public:
    bool finishOnStart = false;
    std::shared_ptr<Abilities::ProjectileData> projectileData;
    int numberOfProjectiles = 0;
    float stepAngleSpread = 0.f;
    bool fromFirePoint = false;
    float offsetDistance = 1.f;
    Engine::Vec3 offSetPosition{};
    bool shootDelay = false;
    float delayBetweenShots = 0.1f;
    bool randomizeDirection = true;
    Combat::ElementType elementType = Combat::ElementType::None;
    float chanceToApply = 0.f;
    std::shared_ptr<const Combat::ConditionParameters> conditionParameters;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;

    // The angle of shot i from the aimed direction, in degrees.
    float ShotAngle(int shot, bool clockwise) const;
};

}  // namespace Duskreach::Enemies::Effects
