/*
 * Extends the inherited item description with the refining cost and the experience gained, both
 * read from designer data.
 */
#include "items/gear_catalyst.h"

#include "engine/assets/designer_field.h"
#include "engine/text/localization.h"
#include "foundation/shared/utils.h"
#include "foundation/resources/resource_lookups.h"

#include <fmt/format.h>

namespace Duskreach::Items {

// The experience figure is tinted with the item's rarity colour. The colour tag already writes the
// "#", so the hex string has to come without one.
std::string GearCatalyst::GetDescription() const {
    const std::string hex = Foundation::HexFromRarity(itemRarity);
    return InventoryUnit::GetDescription() + "\n" +
           fmt::format("{0}: {1} Rozuvov", Engine::Localization::GetString("UI_Strings", "RefineCost"), refineCost) + "\n" +
           Engine::Localization::GetString("UI_Strings", "RefineAmount") + ": <color=#" + hex + ">" +
           Foundation::Utils::FormatNumber100k(refineAmount, 2) + " xp</color>";
}

void GearCatalyst::ReadFields(const Engine::Json& data) {
    // The base reads the fields shared with other inventory units before the two refining numbers.
    InventoryUnit::ReadFields(data);
    refineCost = Engine::DesignerField(data, "refineCost", refineCost);
    refineAmount = Engine::DesignerField(data, "refineAmount", refineAmount);
}

}  // namespace Duskreach::Items
