/*
 * Builds the rich-text description of a set tier, colouring its name and rarity and appending the
 * text of each ability that can be resolved.
 */
#include "gear/gear_set_so.h"

#include "engine/core/math.h"
#include "foundation/shared/utils.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include "foundation/resources/resource_lookups.h"

namespace Duskreach::Gear {

namespace {

constexpr const char* kRarityNames[] = {"Common", "Uncommon", "Rare", "Epic", "Mythic", "Legendary", "Supreme", "None"};

// Clamping keeps every channel within two hex digits. A channel of 0.5 gives 127.5, which the
// default rounding mode takes to 128, written as 80.
int Channel(float value) { return static_cast<int>(std::nearbyint(std::clamp(value, 0.f, 1.f) * 255.f)); }

}  // namespace

std::string GearSetSO::LocalizedName() const { return Foundation::Utils::LocalizeString(gearSetNameKey, "Table_GearSets"); }

std::string GearSetSO::HexValue(const Engine::Color& colour) {
    return fmt::format("#{:02X}{:02X}{:02X}", Channel(colour.r), Channel(colour.g), Channel(colour.b));
}

std::string GearSetSO::GetDescription() const {
    const int r = std::clamp(static_cast<int>(rarity), 0, 7);
    const std::string hex = HexValue(Foundation::GetRarityColor(rarity));
    std::string text = fmt::format("<color={1}>{0}</color> -- <color={1}>{2}</color>\n", LocalizedName(), hex,
                                   Foundation::Utils::LocalizeString(kRarityNames[r], "Table_Rarity"));
    text += fmt::format("-----{0} {1}\n", requiredPieces, Foundation::Utils::LocalizeString("PcsEffect", "UI_Strings"));
    // Resolve may build the ability here on first use. An entry whose kind is not registered yet,
    // or whose data failed, adds no text.
    for (const GearSetAbilityEntry& entry : gearSetAbility)
        if (const GearSetAbility* ability = entry.Resolve()) text += ability->GetDescription();
    return text;
}

}  // namespace Duskreach::Gear
