#pragma once
// A dash aimed like a skill: it ends at the first obstacle met on the way.
#include "abilities/targeting/aimed_targeting.h"
#include "engine/physics/layer_mask.h"

namespace Duskreach::Abilities::Targeting {

class MotionTargeted : public AimedTargeting {
public:
    Engine::LayerMask obstacleLayer;
    float castRadius = 0.f;
    // A drag always aims at the full range.
    bool snapToTargetingRange = true;
    // The drag's vertical part is squashed by the tilted view.
    bool clampedInEllipse = false;
    float autoTargetRangeIncrease = 1.f;
    // Without a drag, aim at the closest target; otherwise along the last movement direction.
    bool autoTarget = true;

    // The centre of a circle swept from the caster towards the target where it first touches an
    // obstacle, else the target.
    Engine::Vec2 FindMotionTargetPosition(Engine::Vec2 casterPosition, Engine::Vec2 targetPosition) const;
    // Carries type, material, range, width, range ring, obstacles and radius; the aim flags
    // start over at their defaults.
    std::shared_ptr<TargetingStrategy> Clone() const override;
    void ReadFields(const Engine::Json& data) override;
    std::string GetDescription() const override;

protected:
    void WriteResult(AbilityData& data, const IAbilityPlayer& player) override;
};

}  // namespace Duskreach::Abilities::Targeting
