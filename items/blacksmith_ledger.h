#pragma once
// The blacksmith's list of gear recipes: sorted by kind, gear set and rarity; a recipe that
// needs a blueprint is listed only once the blueprint is owned, and one acquired while the
// list exists is appended to its page then. A rarity filter and a gear-set filter each show or
// hide the entries they touch; the one applied last decides.
#include "engine/core/connection.h"
#include "foundation/shared/rarity.h"
#include "gear/gear_set_type.h"
#include "items/crafting_recipe_so.h"

#include <memory>
#include <vector>

namespace Duskreach::Items {

class BlacksmithLedger {
public:
    struct Entry {
        std::shared_ptr<const CraftingRecipeSO> recipe;
        bool active = true;
    };
    // The sets the filter offers, in option order; option 0 is every set.
    std::vector<Gear::GearSetType> gearSetTypes{Gear::GearSetType::None};

    BlacksmithLedger();
    void LoadRecipes(const std::vector<std::shared_ptr<const CraftingRecipeSO>>& recipes);
    void OnBlueprintAcquiredEventHandler(const std::string& blueprintId);
    void FilterByRarity(Gear::Rarity rarity);
    void OnGearSetDropdownValueChanged(int selectedIndex);
    void FilterByGearSet(Gear::GearSetType gearSet);
    void ClearFilters();
    // The first shown Uncommon weapon recipe, or none.
    const CraftingRecipeSO* GetAnyRecipe() const;

    // Pages by category, each in the order its entries were made.
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<const Entry*> Page(RecipeCategory category) const;
    int setOption() const { return setOption_; }
    Gear::Rarity rarityOption() const { return rarity_; }

private:
    std::vector<std::shared_ptr<const CraftingRecipeSO>> book_;
    std::vector<Entry> entries_;
    int setOption_ = 0;
    Gear::Rarity rarity_ = Gear::Rarity::None;
    Engine::Connection blueprints_;
};

}  // namespace Duskreach::Items
