/*
 * Fills or hides one material row of a craft panel, taking what the player owns from the crafting
 * manager and scaling the need by the number of crafts.
 */
#include "crafting/craft_material_ui.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "items/crafting_manager.h"
#include "items/items.h"

#include <fmt/format.h>

namespace Duskreach::Crafting {

std::string CraftMaterialUI::QuantitiesText(const Items::CraftingMaterial& material, int quantity) {
    int owned = 0;
    // Gear is counted by owned pieces, other materials by their stored count; without a manager,
    // owned stays 0. With 3 owned, 2 required per craft and 5 crafts, the text is "3/10".
    if (const Items::CraftingManager* crafting = Items::CraftingManager::Instance())
        owned = Items::Items::TryGetGear(material.materialId) ? static_cast<int>(crafting->PiecesOf(material.materialId).size())
                                                              : crafting->CountOf(material.materialId);
    return fmt::format("{}/{}", owned, quantity * material.requiredQuantity);
}

void CraftMaterialUI::SetCraftingMaterial(const std::optional<Items::CraftingMaterial>& material, int quantity) {
    if (!material) {
        object().SetActive(false);
        return;
    }
    if (const auto item = Items::Items::TryGetItem(material->materialId)) {
        SetItemUI(item.get());
        if (Engine::Text* name = materialName.get()) name->SetText(item->DisplayName());
    } else {
        Clear();
        Engine::Log::Warning("Crafting material {} not found.", material->materialId);
    }
    const Items::CraftingManager* crafting = Items::CraftingManager::Instance();
    // With no manager the shade is on, in line with the 0 owned that QuantitiesText then gives.
    if (Engine::Image* shade = overlay.get())
        shade->SetEnabled(!crafting || !crafting->CheckRecipeMaterial(*material, quantity));
    if (Engine::Text* text = quantityRequiredText.get()) text->SetText(QuantitiesText(*material, quantity));
    object().SetActive(true);
}

}  // namespace Duskreach::Crafting
