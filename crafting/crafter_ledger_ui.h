#pragma once
// The crafter's screen: every crafter recipe as an entry on the ledger page of its category,
// a rarity filter over the entries and category tabs over the pages, and the workbench (the
// pages beside the recipe panel) behind the entry buttons.
#include "crafting/recipe_holder_ui.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/dropdown.h"
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/rarity.h"
#include "items/crafting_recipe_so.h"
#include "ui/i_hud_displayable.h"

#include <functional>
#include <vector>

namespace Duskreach::Crafting {

// One page: its heading and the container its entries are made under.
struct CraftingLedger {
    Items::RecipeCategory category = Items::RecipeCategory::None;
    Engine::ObjectHandle title;
    Engine::ObjectHandle parent;
};

class CrafterLedgerUI : public Engine::Component, public UI::IHUDisplayable {
public:
    static constexpr float kFadeSeconds = 0.2f;

    UI::HudCategory hudCategory = UI::HudCategory::Crafter;
    // Makes one entry under a page's container.
    std::function<RecipeHolderUI&(Engine::Object& parent)> recipeHolderPrefab;
    std::vector<CraftingLedger> craftingLedgers;
    Engine::Handle<Engine::CanvasGroup> interactionButtons;
    Engine::Handle<Engine::Dropdown> rarityDropdown;
    Engine::Handle<Engine::CanvasGroup> crafterCanvasGroup;
    // The screen's own group; the screen is its object.
    Engine::Handle<Engine::CanvasGroup> canvasGroup;

    void Show() override { FadeIn(); }
    void Hide() override;
    UI::HudCategory GetCategory() const override { return hudCategory; }

    virtual void LoadRecipes();
    virtual void CreateRecipeHolder(const Items::CraftingRecipeSO& recipe);
    void OnRarityDropdownValueChanged(int selectedIndex);
    void FilterRecipesByRarity(Gear::Rarity rarity);
    void FilterByCategory(int categoryIndex);
    virtual void ClearFilters();
    virtual RecipeHolderUI* GetAnyRecipe() const;
    virtual void PopulateDropdownsWithEnumValues();
    virtual void OpenCraftWorkbench();
    virtual void DisplayInteractionButtons(bool display);
    virtual void FadeIn();
    virtual void CloseCraftWorkbench();
    bool workbenchOpen() const;

    const std::vector<Engine::Handle<RecipeHolderUI>>& recipeHolders() const { return _recipeHolders; }

protected:
    void OnCreate() override;
    void OnStart() override;
    static Engine::Routine FadeInCrafter(Engine::Handle<CrafterLedgerUI> self);

private:
    static Engine::Routine FadeOut(Engine::Handle<CrafterLedgerUI> self);
    const CraftingLedger* PageOf(Items::RecipeCategory category) const;

    std::vector<Engine::Handle<RecipeHolderUI>> _recipeHolders;
    Engine::RoutineHandle fade_;
};

}  // namespace Duskreach::Crafting
