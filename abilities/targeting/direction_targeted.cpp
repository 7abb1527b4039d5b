/*
 * Aims along a direction at a fixed distance: both the drag and the tap are reduced to a unit
 * vector and then scaled by the range.
 */
#include "abilities/targeting/direction_targeted.h"

#include "abilities/ability_data.h"
#include "abilities/ability_player.h"
#include "engine/core/object.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Abilities::Targeting {

void DirectionTargeted::ReadFields(const Engine::Json& data) {
    TargetingStrategy::ReadFields(data);
    Engine::JsonDetail::ReadMember(data, "alignWithCamera", alignWithCamera);
}

void DirectionTargeted::WriteResult(AbilityData& data, const IAbilityPlayer& player) {
    const Engine::Vec3 p = player.AbilityPlayerObject().position();
    const float r = targetingRange;
    if (isDragging) {
        Engine::Vec2 d = direction.Normalized();
        if (alignWithCamera) d.y *= kEllipse;
        data.targetPoint = p + Engine::Vec3(d.x * r, d.y * r, 0.f);
    } else {
        // With range 4 the search reaches 6. A target at offset (3, 4) gives the unit vector (0.6,
        // 0.8) and the aimed point (2.4, 3.2) from the player. If the closest position is the
        // player's own, the vector is zero and the aim stays on the player.
        const Engine::Vec3 v = NormalizedOrZero(player.FindClosestPosition(1.5f * r) - p);
        data.targetPoint = p + v * r;
    }
    data.abilityRange = r;
    data.abilityWidth = targetingWidth;
}

std::string DirectionTargeted::GetDescription() const {
    return "\n" + RangeLine(Foundation::Utils::LocalizeString("Range", "Table_SkillUpgrades"), targetingRange * 100.f);
}

}  // namespace Duskreach::Abilities::Targeting
