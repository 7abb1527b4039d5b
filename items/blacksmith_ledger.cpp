/*
 * Decides which recipes are listed and which are shown. LoadRecipes keeps the whole book, then
 * sorts a copy and makes entries for the owned recipes; the book stays so that a blueprint
 * acquired later can find its recipe there. The filters change only the active flag and never
 * remove or reorder entries, so Page returns hidden ones too and its caller must check the flag.
 */
#include "items/blacksmith_ledger.h"

#include "foundation/shared/game_static_events.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/items.h"

#include <algorithm>
#include <climits>

namespace Duskreach::Items {

namespace {
// A result that is not a gear sorts after every gear.
int SetOf(const CraftingRecipeSO& recipe) {
    auto gear = Items::TryGetGear(recipe.resultId);
    return gear ? gear->gearSet : INT_MAX;
}
bool Owned(const CraftingRecipeSO& recipe) {
    if (!recipe.requiresBlueprint) return true;
    // Without an inventories manager, a recipe that needs a blueprint counts as not owned.
    const InventoriesManager* inventories = InventoriesManager::TryInstance();
    return inventories && inventories->HasBlueprint(recipe.blueprintId);
}
}  // namespace

BlacksmithLedger::BlacksmithLedger() {
    blueprints_ = Foundation::GameStaticEvents::OnBlueprintAcquired.Subscribe(
        [this](const std::string& id) { OnBlueprintAcquiredEventHandler(id); });
}

void BlacksmithLedger::LoadRecipes(const std::vector<std::shared_ptr<const CraftingRecipeSO>>& recipes) {
    book_ = recipes;
    entries_.clear();
    std::vector<std::shared_ptr<const CraftingRecipeSO>> sorted;
    for (const auto& r : recipes)
        if (r) sorted.push_back(r);
    // Stable, so recipes equal in kind, set and rarity keep the order of the book.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a->recipeSubCategory != b->recipeSubCategory) return a->recipeSubCategory < b->recipeSubCategory;
        if (SetOf(*a) != SetOf(*b)) return SetOf(*a) < SetOf(*b);
        return a->recipeRarity < b->recipeRarity;
    });
    for (const auto& r : sorted)
        if (Owned(*r)) entries_.push_back({r, true});
}

void BlacksmithLedger::OnBlueprintAcquiredEventHandler(const std::string& blueprintId) {
    // A blueprint reported twice, or already owned at loading, must not list its recipe again.
    for (const Entry& e : entries_)
        if (e.recipe->requiresBlueprint && e.recipe->blueprintId == blueprintId) return;
    for (const auto& r : book_)
        if (r && r->requiresBlueprint && r->blueprintId == blueprintId) {
            entries_.push_back({r, true});
            return;
        }
}

void BlacksmithLedger::FilterByRarity(Gear::Rarity rarity) {
    rarity_ = rarity;
    for (Entry& e : entries_) e.active = rarity == Gear::Rarity::None || e.recipe->recipeRarity == rarity;
}

void BlacksmithLedger::OnGearSetDropdownValueChanged(int selectedIndex) {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(gearSetTypes.size())) return;
    setOption_ = selectedIndex;
    FilterByGearSet(gearSetTypes[static_cast<std::size_t>(selectedIndex)]);
}

// An entry whose result is not a gear has no set to compare, so it keeps its flag unless the set
// is None.
void BlacksmithLedger::FilterByGearSet(Gear::GearSetType gearSet) {
    for (Entry& e : entries_) {
        if (gearSet == Gear::GearSetType::None) {
            e.active = true;
        } else if (auto gear = Items::TryGetGear(e.recipe->resultId)) {
            e.active = gear->gearSet == static_cast<int>(gearSet);
        }
    }
}

void BlacksmithLedger::ClearFilters() {
    // FilterByGearSet does not record the option, so it is put back here.
    setOption_ = 0;
    FilterByGearSet(Gear::GearSetType::None);
    FilterByRarity(Gear::Rarity::None);
}

const CraftingRecipeSO* BlacksmithLedger::GetAnyRecipe() const {
    for (const Entry& e : entries_)
        if (e.active && e.recipe->recipeCategory == RecipeCategory::Weapon && e.recipe->recipeRarity == Gear::Rarity::Uncommon)
            return e.recipe.get();
    return nullptr;
}

// The pointers lead into entries_, so a reload or an appended recipe can leave them dangling;
// fetch the page again after either.
std::vector<const BlacksmithLedger::Entry*> BlacksmithLedger::Page(RecipeCategory category) const {
    std::vector<const Entry*> page;
    for (const Entry& e : entries_)
        if (e.recipe->recipeCategory == category) page.push_back(&e);
    return page;
}

}  // namespace Duskreach::Items
