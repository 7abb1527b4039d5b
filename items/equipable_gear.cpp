/*
 * Answers what a gear definition allows and gives: whether its class can be worn, and what its two
 * stats are worth at a level. Values are read straight from the per-level tables filled from
 * designer data, so the caller must keep the level inside the table.
 */
#include "items/equipable_gear.h"

#include "engine/assets/designer_field.h"
#include "engine/core/assert.h"

#include <algorithm>

namespace Duskreach::Items {

namespace {

// No clamping or blending: with levels {10, 14, 19}, level 0 gives 10 and level 2 gives 19, while
// -1 and 3 trip the assert. An empty table has no valid level.
float ValueAt(const GearStatProgression& progression, int level) {
    DUSKREACH_ASSERT(level >= 0 && level < static_cast<int>(progression.progressionLevels.size()), "gear level outside the table");
    return progression.progressionLevels[static_cast<std::size_t>(level)];
}

}  // namespace

// The list belongs to the item, so an empty one makes the piece unwearable.
bool EquipableGear::IsEquipableClass() const {
    return std::find(allowedGear.begin(), allowedGear.end(), itemClass) != allowedGear.end();
}

float EquipableGear::PrimaryStatValue(int level) const { return ValueAt(primaryStatProgression, level); }
float EquipableGear::SecondaryStatValue(int level) const { return ValueAt(secondaryStatProgression, level); }

void EquipableGear::ReadFields(const Engine::Json& data) {
    InventoryUnit::ReadFields(data);
    // Kept as a raw number here; GearDefinitionOf checks its range when it turns it into a set
    // type.
    gearSet = Engine::DesignerField(data, "gearSet", gearSet);
    spriteMaterial = Engine::DesignerField(data, "spriteMaterial", spriteMaterial);
    gearLevels = Engine::DesignerField(data, "gearLevels", gearLevels);
    randomizePrimaryStat = Engine::DesignerField(data, "randomizePrimaryStat", randomizePrimaryStat);
    primaryStatSelection = Engine::DesignerField(data, "primaryStatSelection", primaryStatSelection);
    primaryStatProgression = Engine::DesignerField(data, "primaryStatProgression", primaryStatProgression);
    randomizeSecondaryStat = Engine::DesignerField(data, "randomizeSecondaryStat", randomizeSecondaryStat);
    secondaryStatSelection = Engine::DesignerField(data, "secondaryStatSelection", secondaryStatSelection);
    secondaryStatProgression = Engine::DesignerField(data, "secondaryStatProgression", secondaryStatProgression);
    allowedGear = Engine::DesignerField(data, "allowedGear", allowedGear);
}

}  // namespace Duskreach::Items
