/*
 * Aims a fan of instances and hands its count and step angle to the ability data beside the aimed
 * point, range and width. AddInstances changes the fan on the strategy itself; Clone and the next
 * WriteResult both pick up the changed numbers.
 */
#include "abilities/targeting/direction_spread_targeted.h"

#include "abilities/ability_data.h"
#include "abilities/ability_player.h"
#include "engine/core/object.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Abilities::Targeting {

// Increases add up over calls: 3 instances at a step of 10, raised by 2 and 5, become 5 instances
// at a step of 15.
void DirectionSpreadTargeted::AddInstances(int instancesIncrease, float angleIncrease) {
    numberOfInstances += instancesIncrease;
    stepAngleSpread += angleIncrease;
}

std::shared_ptr<TargetingStrategy> DirectionSpreadTargeted::Clone() const {
    auto clone = std::make_shared<DirectionSpreadTargeted>();
    clone->targetingType = targetingType;
    clone->indicatorMaterial = indicatorMaterial;
    clone->targetingRange = targetingRange;
    clone->targetingWidth = targetingWidth;
    clone->numberOfInstances = numberOfInstances;
    clone->stepAngleSpread = stepAngleSpread;
    return clone;
}

void DirectionSpreadTargeted::ReadFields(const Engine::Json& data) {
    TargetingStrategy::ReadFields(data);
    Engine::JsonDetail::ReadMember(data, "numberOfInstances", numberOfInstances);
    Engine::JsonDetail::ReadMember(data, "stepAngleSpread", stepAngleSpread);
    Engine::JsonDetail::ReadMember(data, "alignWithCamera", alignWithCamera);
}

void DirectionSpreadTargeted::WriteResult(AbilityData& data, const IAbilityPlayer& player) {
    const Engine::Vec3 p = player.AbilityPlayerObject().position();
    const float r = targetingRange;
    if (isDragging) {
        // Normalising makes a short drag reach the full range. The squash comes afterwards, so a
        // drag with a vertical part ends nearer than the range; squashing first would let the
        // normalising stretch it back out.
        Engine::Vec2 d = direction.Normalized();
        if (alignWithCamera) d.y *= ellipseFactor;
        data.targetPoint = p + Engine::Vec3(d.x * r, d.y * r, 0.f);
    } else {
        // The found position is taken as it is, not pushed out to the full range as
        // DirectionTargeted does.
        data.targetPoint = player.FindClosestPosition(r);
    }
    data.abilityRange = r;
    data.abilityWidth = targetingWidth;
    data.numberOfInstances = numberOfInstances;
    data.stepAngleSpread = stepAngleSpread;
}

std::string DirectionSpreadTargeted::GetDescription() const {
    auto label = [](const char* key) { return Foundation::Utils::LocalizeString(key, "Table_SkillUpgrades"); };
    std::string text = "\n" + RangeLine(label("Range"), targetingRange * 100.f) +
                       RangeLine(label("Instances"), static_cast<float>(numberOfInstances));
    // A step of zero has no spread worth listing, so its line is left out.
    if (stepAngleSpread > 0.f) text += RangeLine(label("AngleSpread"), stepAngleSpread);
    return text;
}

}  // namespace Duskreach::Abilities::Targeting
