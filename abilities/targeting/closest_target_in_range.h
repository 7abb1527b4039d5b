#pragma once
// Aims at once at the closest living thing around the user, enemies before anything else
// (breakables, totems); with nothing around, one step along the player's last movement.
#include "abilities/targeting/targeting_strategy.h"

#include <vector>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Abilities::Targeting {

class ClosestTargetInRange : public TargetingStrategy {
public:
    float range = 0.f;
    Engine::LayerMask targetLayers;
    // Set while a search has found an enemy.
    bool enemyInAutoRange = false;

    void StartTargeting(const std::shared_ptr<AbilityData>& data, Player::SkillAction skill,
                        TargetingFinished finished) override;
    std::shared_ptr<TargetingStrategy> Clone() const override { return std::make_shared<ClosestTargetInRange>(*this); }
    void ReadFields(const Engine::Json& data) override;

    Engine::Object* FindClosestTarget(const AbilityData& data, float searchRange);
    // The living objects of targetLayers within the range of the user, in query order.
    std::vector<Engine::Object*> FindTargetsInAutoRange(const AbilityData& data, float searchRange);
};

}  // namespace Duskreach::Abilities::Targeting
