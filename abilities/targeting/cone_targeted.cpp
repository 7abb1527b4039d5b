/*
 * Turns a drag or a tap into the aimed point of a cone and passes it on with the range and the
 * opening angle. ConeAimPoint is a free function because the area aim in LocationAoeTargeted uses
 * the same rule.
 */
#include "abilities/targeting/cone_targeted.h"

#include "abilities/ability_data.h"
#include "abilities/ability_player.h"
#include "engine/core/object.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Abilities::Targeting {

// The drag keeps its length: with range 4, a drag of (0.5, 0) from (1, 1) aims at (3, 1). A tap
// searches autoTargetRangeIncrease beyond the range, so 5 for range 4 and increase 1, but passes
// the plain range as the clamp.
Engine::Vec3 ConeAimPoint(const AimedTargeting& aim, const IAbilityPlayer& player, float autoTargetRangeIncrease) {
    const Engine::Vec3 p = player.AbilityPlayerObject().position();
    const float r = aim.targetingRange;
    if (aim.isDragging)
        return {p.x + aim.direction.x * r, p.y + aim.direction.y * AimedTargeting::kEllipse * r, 0.f};
    const Engine::Vec2 offset = ClampedAutoAimOffset(p, player.FindClosestPosition(autoTargetRangeIncrease + r), r);
    return {p.x + offset.x, p.y + offset.y, 0.f};
}

void ConeTargeted::ReadFields(const Engine::Json& data) {
    TargetingStrategy::ReadFields(data);
    Engine::JsonDetail::ReadMember(data, "angle", angle);
    Engine::JsonDetail::ReadMember(data, "autoTargetRangeIncrease", autoTargetRangeIncrease);
}

void ConeTargeted::WriteResult(AbilityData& data, const IAbilityPlayer& player) {
    data.targetPoint = ConeAimPoint(*this, player, autoTargetRangeIncrease);
    data.abilityRange = targetingRange;
    data.coneAngle = angle;
}

std::string ConeTargeted::GetDescription() const {
    return "\n" + RangeLine(Foundation::Utils::LocalizeString("Range", "Table_SkillUpgrades"), targetingRange * 100.f) +
           RangeLine(Foundation::Utils::LocalizeString("AngleSpread", "Table_SkillUpgrades"), angle);
}

}  // namespace Duskreach::Abilities::Targeting
