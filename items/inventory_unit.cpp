/*
 * Turns an item's localization keys and plain fields into the texts a player sees, and loads those
 * fields from designer data. Each ReadFields calls its base class first, so a definition fills
 * from InventoryItem downwards.
 */
#include "items/inventory_unit.h"

#include "engine/assets/designer_field.h"
#include "engine/text/localization.h"

#include <fmt/format.h>

namespace Duskreach::Items {

namespace {

// A key needs both table and entry; with either one empty there is no lookup and the result is
// empty, which DisplayName relies on for its fallback.
std::string Text(const Foundation::LocalizedStringRef& key) {
    if (key.table.empty() || key.entry.empty()) return {};
    return Engine::Localization::GetString(key.table, key.entry);
}

// Reads a nested key object. Without one the fallback is kept whole; with only "entry" given, the
// table still comes from the fallback.
Foundation::LocalizedStringRef KeyField(const Engine::Json& data, std::string_view field,
                                        const Foundation::LocalizedStringRef& fallback) {
    const Engine::Json key = Engine::DesignerField(data, field, Engine::Json());
    if (key.is_null()) return fallback;
    Foundation::LocalizedStringRef out = fallback;
    out.table = Engine::DesignerField(key, "table", out.table);
    out.entry = Engine::DesignerField(key, "entry", out.entry);
    return out;
}

}  // namespace

std::string InventoryUnit::GetDescription() const {
    const std::string carry =
        Engine::Localization::GetString("UI_Strings", CanBeCarried() ? "Carriable" : "NotCarriable");
    return Text(descriptionKey) + "\n\n" + fmt::format("<color={0}>{1}</color>\n", kCarriableHexColor, carry);
}

std::string InventoryUnit::DisplayName() const {
    std::string name = Text(nameKey);
    // Without a localized name the plain name is shown, and without that the item id.
    if (name.empty()) name = itemName.empty() ? ItemID : itemName;
    // A grade of "II" turns "Ring" into "Ring II".
    if (!itemGrade.empty()) name += " " + itemGrade;
    return name;
}

void InventoryUnit::ReadFields(const Engine::Json& data) {
    InventoryItem::ReadFields(data);
    itemRarity = Engine::DesignerField(data, "itemRarity", itemRarity);
    nameKey = KeyField(data, "nameKey", nameKey);
    itemGrade = Engine::DesignerField(data, "itemGrade", itemGrade);
    descriptionKey = KeyField(data, "descriptionKey", descriptionKey);
    canBeCarriedInBag = Engine::DesignerField(data, "canBeCarriedInBag", canBeCarriedInBag);
    useSoundEffect = Engine::DesignerField(data, "useSoundEffect", useSoundEffect);
    useCustomSoundEffect = Engine::DesignerField(data, "useCustomSoundEffect", useCustomSoundEffect);
    price = Engine::DesignerField(data, "price", price);
}

void ActionItem::ReadFields(const Engine::Json& data) {
    InventoryUnit::ReadFields(data);
    cooldown = Engine::DesignerField(data, "cooldown", cooldown);
    maxQuantity = Engine::DesignerField(data, "maxQuantity", maxQuantity);
}

}  // namespace Duskreach::Items
