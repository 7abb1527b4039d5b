#pragma once
// One recipe of a ledger page: the result's slot and name, tinted while its recipe is the one
// selected, shaded while the owned materials allow no craft. Pressing it selects the recipe for
// the whole game (GameStaticEvents::OnRecipeSelected).
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "items/crafting_recipe_so.h"
#include "ui/item_slot_ui.h"

namespace Duskreach::Crafting {

class RecipeHolderUI : public UI::ItemSlotUI {
public:
    Engine::Handle<Engine::Image> highlightImage;
    Engine::ObjectHandle overlayImage;
    Engine::Handle<Engine::Text> nameText;
    Engine::Color defaultColor{0.2f, 0.19f, 0.3f, 1.f};
    Engine::Color highlightColor{0.55f, 0.45f, 0.2f, 1.f};
    const Items::CraftingRecipeSO* Recipe = nullptr;

    void InitializeRecipe(const Items::CraftingRecipeSO& recipe);
    void SetOverlay(int quantity);
    void SetRecipeResult(const Items::CraftingRecipeSO& recipe);
    // The entry's button.
    void OnRecipeSelected();
    bool overlayShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleRecipeSelected(const Items::CraftingRecipeSO* recipe);
    void HandleCraftSuccess(const Items::CraftingRecipeSO* recipe, int quantity);
    Engine::Connections listening_;
};

}  // namespace Duskreach::Crafting
