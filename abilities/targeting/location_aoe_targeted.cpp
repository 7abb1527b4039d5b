/*
 * Places an area with the cone's aiming rule, ConeAimPoint, but writes the width as the area's
 * size where the cone writes an angle.
 */
#include "abilities/targeting/location_aoe_targeted.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/cone_targeted.h"
#include "foundation/shared/utils.h"

#include <fmt/format.h>

namespace Duskreach::Abilities::Targeting {

void LocationAoeTargeted::ReadFields(const Engine::Json& data) {
    TargetingStrategy::ReadFields(data);
    Engine::JsonDetail::ReadMember(data, "autoTargetRangeIncrease", autoTargetRangeIncrease);
}

void LocationAoeTargeted::WriteResult(AbilityData& data, const IAbilityPlayer& player) {
    // The drag state and range are read from this strategy, so a half-length drag drops the area
    // at half the range.
    data.targetPoint = ConeAimPoint(*this, player, autoTargetRangeIncrease);
    data.abilityRange = targetingRange;
    data.abilityWidth = targetingWidth;
}

std::string LocationAoeTargeted::GetDescription() const {
    // Sizes are shown times 100, so a width of 1.5 reads 150. The radius line is formatted here
    // because RangeLine would end it with a line break.
    return "\n" + RangeLine(Foundation::Utils::LocalizeString("Range", "Table_SkillUpgrades"), targetingRange * 100.f) +
           fmt::format("{}: <color=#4BFF4A>{}</color>", Foundation::Utils::LocalizeString("AreaRadius", "Table_SkillUpgrades"),
                       targetingWidth * 100.f);
}

}  // namespace Duskreach::Abilities::Targeting
