#pragma once
// One material row of a craft panel: the material's slot, its name, and owned / needed for the
// crafts asked, shaded when the material is short.
#include "engine/canvas/text.h"
#include "engine/core/handle.h"
#include "items/crafting_recipe_so.h"
#include "ui/item_slot_ui.h"

#include <optional>

namespace Duskreach::Crafting {

class CraftMaterialUI : public UI::ItemSlotUI {
public:
    Engine::Handle<Engine::Image> overlay;
    Engine::Handle<Engine::Text> materialName;
    Engine::Handle<Engine::Text> quantityRequiredText;

    // None hides the row.
    void SetCraftingMaterial(const std::optional<Items::CraftingMaterial>& material, int quantity);
    // What the row shows as "owned/needed".
    static std::string QuantitiesText(const Items::CraftingMaterial& material, int quantity);
};

}  // namespace Duskreach::Crafting
