/*
 * Aims a blink and finds where it may land. When the aim ends, WriteResult builds an offset from
 * the drag, the closest target or the last move direction, and FindBlinkPosition checks the point
 * it leads to against doors, obstacles and the room's bounds. The landing point, range and width
 * then go into the activation data; the timing of the aim comes from the base class.
 */
#include "abilities/targeting/blink_targeted.h"

#include "abilities/ability_data.h"
#include "abilities/ability_player.h"
#include "abilities/current_room.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Abilities::Targeting {
namespace {
Engine::Physics& Physics() { return Engine::World::Current().GetService<Engine::Physics>(); }
}  // namespace

Engine::Vec2 BlinkTargeted::FindBlinkPosition(Engine::Vec2 caster, Engine::Vec2 target) const {
    const Engine::Vec2 v = (target - caster).Normalized();
    // The sweep covers the full range whatever the distance to the target.
    const Engine::RaycastHit hit = Physics().CircleCast(caster, castRadius, v, targetingRange, obstacleLayer);
    // Doors come first: when the sweep meets one before any other obstacle, the blink ends just
    // short of it, however clear the target is.
    if (hit && hit.collider->CompareTag(Foundation::Settings::doorTag)) return hit.point - v * kStopShort;
    // A clear target wins over an obstacle in between, so the blink passes over it.
    if (CanBlinkToPosition(target, caster)) return target;
    if (hit) return hit.point - v * kStopShort;
    // With nothing to stop at and a target that is not allowed, the caster stays put.
    return caster;
}

bool BlinkTargeted::CanBlinkToPosition(Engine::Vec2 position, Engine::Vec2 initialPosition) const {
    if (Physics().OverlapCircle(position, castRadius, obstacleLayer)) return false;
    return IsInsideRoomBounds(position, initialPosition);
}

bool BlinkTargeted::IsInsideRoomBounds(Engine::Vec2 finalPosition, Engine::Vec2 initialPosition) const {
    if (Physics().OverlapPoint(finalPosition, roomLayer)) return true;
    // Off the room layer, a cast onward from the landing point along the blink must meet a wall of
    // the caster's own room first.
    const Engine::RaycastHit hit = Physics().CircleCast(finalPosition, castRadius, finalPosition - initialPosition,
                                                        Engine::Physics::kUnboundedDistance, obstacleLayer);
    return hit && CurrentRoom::IsOwnWall(*hit.collider);
}

std::shared_ptr<TargetingStrategy> BlinkTargeted::Clone() const {
    auto clone = std::make_shared<BlinkTargeted>();
    // Fields are copied by hand, so a new one must be added here too; the aiming state starts
    // fresh.
    clone->targetingRange = targetingRange;
    clone->targetingWidth = targetingWidth;
    clone->castRadius = castRadius;
    clone->obstacleLayer = obstacleLayer;
    clone->roomLayer = roomLayer;
    clone->closeTargetDefault = closeTargetDefault;
    return clone;
}

void BlinkTargeted::ReadFields(const Engine::Json& data) {
    TargetingStrategy::ReadFields(data);
    obstacleLayer = ReadLayerMask(data, "obstacleLayer", obstacleLayer);
    roomLayer = ReadLayerMask(data, "roomLayer", roomLayer);
    Engine::JsonDetail::ReadMember(data, "castRadius", castRadius);
    Engine::JsonDetail::ReadMember(data, "closeTargetDefault", closeTargetDefault);
}

void BlinkTargeted::WriteResult(AbilityData& data, const IAbilityPlayer& player) {
    const Engine::Vec3 p = player.AbilityPlayerObject().position();
    const float r = targetingRange;
    Engine::Vec2 offset;
    if (isDragging) {
        // The drag's y is scaled, while the last branch clamps it: with range 5, the direction
        // (0.8, 0.6) gives (4, 2.12) here and (4, 3) there.
        offset = {r * direction.x, r * direction.y * kEllipse};
    } else if (closeTargetDefault) {
        offset = ClampedAutoAimOffset(p, player.FindClosestPosition(r), r);
    } else {
        const Engine::Vec2 d = player.LastMoveDirection().Normalized();
        offset = {r * d.x, r * std::clamp(d.y, -kEllipse, kEllipse)};
    }
    const Engine::Vec2 result = FindBlinkPosition(p.xy(), p.xy() + offset);
    data.targetPoint = {result.x, result.y, 0.f};
    data.abilityRange = r;
    data.abilityWidth = targetingWidth;
}

std::string BlinkTargeted::GetDescription() const {
    return "\n" + RangeLine(Foundation::Utils::LocalizeString("Range", "Table_SkillUpgrades"), targetingRange * 100.f);
}

}  // namespace Duskreach::Abilities::Targeting
