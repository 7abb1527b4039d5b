/*
 * Works out where a dash should end and then shortens it to what the way allows. WriteResult first
 * chooses a wanted point from the drag, the closest target or the last movement, and then sends it
 * through FindMotionTargetPosition, so obstacles count for all three. Only the resulting point,
 * with the range and width, reaches the ability data.
 */
#include "abilities/targeting/motion_targeted.h"

#include "abilities/ability_data.h"
#include "abilities/ability_player.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Abilities::Targeting {

// The cast is as long as the way to the target, so obstacles beyond it do not matter. With radius
// 0.5, a dash from (0, 0) to (6, 0) against a wall face at x = 4 ends at (3.5, 0).
Engine::Vec2 MotionTargeted::FindMotionTargetPosition(Engine::Vec2 caster, Engine::Vec2 target) const {
    const Engine::Vec2 toward = target - caster;
    auto& physics = Engine::World::Current().GetService<Engine::Physics>();
    // Where the swept circle's centre was when it touched: the body stops against the obstacle.
    // Stopped on the touching point itself, it stood half inside a wall and slipped out of the
    // room through it.
    if (Engine::RaycastHit hit = physics.CircleCast(caster, castRadius, toward, toward.Magnitude(), obstacleLayer))
        return hit.centroid;
    return target;
}

std::shared_ptr<TargetingStrategy> MotionTargeted::Clone() const {
    auto clone = std::make_shared<MotionTargeted>();
    clone->targetingType = targetingType;
    clone->indicatorMaterial = indicatorMaterial;
    clone->targetingRange = targetingRange;
    clone->targetingWidth = targetingWidth;
    clone->rangeRequired = rangeRequired;
    clone->obstacleLayer = obstacleLayer;
    clone->castRadius = castRadius;
    return clone;
}

void MotionTargeted::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    TargetingStrategy::ReadFields(data);
    // A missing obstacleLayer member keeps the mask already set, as ReadLayerMask returns its
    // fallback.
    obstacleLayer = ReadLayerMask(data, "obstacleLayer", obstacleLayer);
    ReadMember(data, "castRadius", castRadius);
    ReadMember(data, "snapToTargetingRange", snapToTargetingRange);
    ReadMember(data, "clampedInEllipse", clampedInEllipse);
    ReadMember(data, "autoTargetRangeIncrease", autoTargetRangeIncrease);
    ReadMember(data, "autoTarget", autoTarget);
}

void MotionTargeted::WriteResult(AbilityData& data, const IAbilityPlayer& player) {
    const Engine::Vec3 p = player.AbilityPlayerObject().position();
    const float r = targetingRange;
    Engine::Vec2 wanted;
    if (isDragging) {
        // This overwrites the stored drag, so direction itself has unit length afterwards. With
        // range 5, a drag of (0.3, 0) aims 5 away when snapped and 1.5 away when not.
        if (snapToTargetingRange) direction = direction.Normalized();
        wanted = {p.x + r * direction.x, p.y + r * direction.y * (clampedInEllipse ? kEllipse : 1.f)};
    } else if (autoTarget) {
        // The found position is not clamped to the range: with range 5 and increase 1 the search
        // reaches 6.
        wanted = player.FindClosestPosition(autoTargetRangeIncrease + r).xy();
    } else {
        wanted = p.xy() + player.LastMoveDirection().Normalized() * r;
    }
    const Engine::Vec2 result = FindMotionTargetPosition(p.xy(), wanted);
    data.targetPoint = {result.x, result.y, 0.f};
    data.abilityRange = r;
    data.abilityWidth = targetingWidth;
}

std::string MotionTargeted::GetDescription() const {
    auto label = [](const char* key) { return Foundation::Utils::LocalizeString(key, "Table_SkillUpgrades"); };
    std::string text = "\n" + RangeLine(label("Range"), targetingRange * 100.f);
    // The width is listed as a radius only when the type says the dash ends in an area.
    if (targetingType == Enums::TargetingType::LocationAoe) text += RangeLine(label("AreaRadius"), targetingWidth * 100.f);
    return text;
}

}  // namespace Duskreach::Abilities::Targeting
