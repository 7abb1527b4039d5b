#pragma once
// A blink aimed like a skill: it lands on the aimed spot when that spot is free and inside the
// current room, else 0.1 short of what it meets on the way; a door on the way always stops it.
#include "abilities/targeting/aimed_targeting.h"
#include "engine/physics/layer_mask.h"

namespace Duskreach::Abilities::Targeting {

class BlinkTargeted : public AimedTargeting {
public:
    static constexpr float kStopShort = 0.1f;

    Engine::LayerMask obstacleLayer;
    // The floor areas of the rooms.
    Engine::LayerMask roomLayer;
    float castRadius = 0.f;
    // Without a drag, blink towards the closest target; otherwise along the last movement
    // direction.
    bool closeTargetDefault = true;

    Engine::Vec2 FindBlinkPosition(Engine::Vec2 casterPosition, Engine::Vec2 targetPosition) const;
    // No obstacle at the spot and the spot inside the current room.
    bool CanBlinkToPosition(Engine::Vec2 position, Engine::Vec2 initialPosition) const;
    // On a room's floor, or with the current room's walls still ahead beyond it.
    bool IsInsideRoomBounds(Engine::Vec2 finalPosition, Engine::Vec2 initialPosition) const;
    // Carries range, width, radius, layers and the tap rule; the copy shows no indicator.
    std::shared_ptr<TargetingStrategy> Clone() const override;
    void ReadFields(const Engine::Json& data) override;
    std::string GetDescription() const override;

protected:
    void WriteResult(AbilityData& data, const IAbilityPlayer& player) override;
};

}  // namespace Duskreach::Abilities::Targeting
