/*
 * Ties one ledger entry to its recipe through the shared events. A press only raises the
 * selection; the tint follows when that event comes back to HandleRecipeSelected, which also
 * resets entries of other recipes. A successful craft makes each listening entry test its
 * materials again.
 */
#include "crafting/recipe_holder_ui.h"

#include "engine/core/log.h"
#include "foundation/shared/game_static_events.h"
#include "items/crafting_manager.h"
#include "items/items.h"

namespace Duskreach::Crafting {

using Foundation::GameStaticEvents;

void RecipeHolderUI::OnEnable() {
    listening_ += GameStaticEvents::OnRecipeSelected.Subscribe(this, &RecipeHolderUI::HandleRecipeSelected);
    listening_ += GameStaticEvents::OnCraftSuccess.Subscribe(this, &RecipeHolderUI::HandleCraftSuccess);
    // Crafts made while the entry was disabled went unheard, so the shade is worked out afresh.
    SetOverlay(1);
}

void RecipeHolderUI::OnDisable() { listening_ = {}; }

void RecipeHolderUI::InitializeRecipe(const Items::CraftingRecipeSO& recipe) {
    // Held as a bare pointer and later compared by address: the recipe must outlive its use here,
    // and an equal copy would not match.
    Recipe = &recipe;
    SetOverlay(1);
    SetRecipeResult(recipe);
}

void RecipeHolderUI::SetOverlay(int quantity) {
    const Items::CraftingManager* crafting = Items::CraftingManager::Instance();
    // No recipe means no shade; a recipe with no crafting manager to ask counts as not craftable.
    const bool shade = Recipe && !(crafting && crafting->CanCraft(*Recipe, quantity));
    if (Engine::Object* o = overlayImage.get()) o->SetActive(shade);
}

bool RecipeHolderUI::overlayShown() const {
    const Engine::Object* o = overlayImage.get();
    return o && o->activeSelf();
}

void RecipeHolderUI::SetRecipeResult(const Items::CraftingRecipeSO& recipe) {
    const auto item = Items::Items::TryGetItem(recipe.resultId);
    if (!item) {
        Engine::Log::Warning("Recipe {} has an invalid result ID: {}", recipe.name, recipe.resultId);
        return;
    }
    SetItemUI(item.get());
    if (Engine::Text* text = nameText.get()) text->SetText(item->DisplayName());
}

void RecipeHolderUI::OnRecipeSelected() {
    if (Recipe) GameStaticEvents::InvokeRecipeSelectedEvent(Recipe);
}

void RecipeHolderUI::HandleRecipeSelected(const Items::CraftingRecipeSO* recipe) {
    Engine::Image* highlight = highlightImage.get();
    // The null test keeps an entry without a recipe from matching a null selection, which returns
    // entries to the default colour.
    if (recipe && recipe == Recipe) {
        if (highlight) highlight->SetColor(highlightColor);
        GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Select);
    } else if (highlight) {
        highlight->SetColor(defaultColor);
    }
}

void RecipeHolderUI::HandleCraftSuccess(const Items::CraftingRecipeSO* recipe, int) {
    // Another recipe's craft may have used up materials this one needs, so the shade is tested
    // before the recipes are compared.
    SetOverlay(1);
    if (recipe && recipe == Recipe) SetRecipeResult(*recipe);
}

}  // namespace Duskreach::Crafting
