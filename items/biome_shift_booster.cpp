/*
 * Hands chanceIncrease to shiftChanceTarget as a fraction, so 15 percent arrives as 0.15; without
 * a target, Use still returns true.
 */
#include "items/biome_shift_booster.h"

#include "engine/assets/designer_field.h"

namespace Duskreach::Items {

bool BiomeShiftBooster::Use() {
    if (shiftChanceTarget) shiftChanceTarget(chanceIncrease / 100.f);
    return true;
}

void BiomeShiftBooster::ReadFields(const Engine::Json& data) {
    InventoryUnit::ReadFields(data);
    chanceIncrease = Engine::DesignerField(data, "chanceIncrease", chanceIncrease);
}

}  // namespace Duskreach::Items
