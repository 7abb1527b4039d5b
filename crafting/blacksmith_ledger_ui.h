#pragma once
// The blacksmith's screen: the crafter's ledger for gear. Its recipes are sorted by kind, gear set
// and rarity, and one that needs a blueprint is listed only once the blueprint is owned (one
// acquired while the screen exists joins the end of its page). A gear-set filter stands beside
// the rarity filter. Behind the entry buttons lie three work areas: the workbench, the gear
// material window a recipe that consumes gear pieces needs (over the dimmed workbench), and the
// refiner. A recipe with a craft tree opens it in the tree viewer.
#include "crafting/craft_material_selection_ui.h"
#include "crafting/crafter_ledger_ui.h"
#include "engine/canvas/dropdown.h"
#include "gear/gear_set_type.h"
#include "items/blacksmith_ledger.h"
#include "items/gear_refiner_ui.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Crafting {

class BlacksmithLedgerUI : public CrafterLedgerUI {
public:
    static constexpr float kAreaFadeSeconds = 0.25f;
    static constexpr float kDimmedAlpha = 0.25f;

    Engine::Handle<Engine::Dropdown> setDropdown;
    // The sets the filter offers, in option order; option 0 (None) is every set.
    std::vector<Gear::GearSetType> gearSetTypes{Gear::GearSetType::None};
    Engine::Handle<Engine::CanvasGroup> matsSelectCanvasGroup;
    Engine::Handle<CraftMaterialSelectionUI> matsSelectUI;
    Engine::Handle<Engine::CanvasGroup> refinerCanvasGroup;
    Engine::Handle<Items::GearRefinerUI> gearRefinerUI;
    // Opens the tree viewer on an item's tree; the town connects it.
    std::function<void(const std::string& itemId, Items::CraftTreeType type)> showTree;

    BlacksmithLedgerUI() { hudCategory = UI::HudCategory::Blacksmith; }

    void Hide() override;
    void LoadRecipes() override;
    void ClearFilters() override;
    RecipeHolderUI* GetAnyRecipe() const override;
    void PopulateDropdownsWithEnumValues() override;
    void OpenCraftWorkbench() override;
    void FadeIn() override;
    void CloseCraftWorkbench() override;
    void OpenGearRefiner();
    void CloseGearRefiner();
    void OnGearSetDropdownValueChanged(int selectedIndex);
    void FilterByGearSet(Gear::GearSetType gearSet);
    void ShowRecipeTree(const Items::CraftingRecipeSO* recipe);
    void StaticEvents_OnCraftMaterialSelect(const Items::CraftingRecipeSO* recipe);
    void OnGameEventHandler(std::string_view gameEvent);
    void OnBlueprintAcquiredEventHandler(const std::string& blueprintId);

    bool matsSelectOpen() const;
    bool refinerOpen() const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void FadeInMatsSelectUI();
    void FadeOutMatsSelectUI();
    void FadeWorkbench(float alpha);
    void MakeNewEntries();

    Items::BlacksmithLedger ledger_;
    std::size_t made_ = 0;
    Engine::RoutineHandle matsFade_, benchFade_, refinerFade_;
};

}  // namespace Duskreach::Crafting
