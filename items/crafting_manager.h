#pragma once
// The town's crafting: counts what the player owns (MainInventory and the Bag; gear pieces in
// GearInventory and the Bag), checks recipes against it and performs crafts. A craft is all or
// nothing: it is checked in full (materials, chosen pieces, room for the result) before the
// Rozuvov is taken, so a refused craft pays nothing and takes no material.
#include "foundation/shared/singleton.h"
#include "items/crafting_recipe_so.h"

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Items {

class InventoryUnit;

class CraftingManager : public Foundation::Singleton<CraftingManager> {
public:
    // How a craft is paid: takes the amount and says whether it could (the Rozuvov balance).
    static inline std::function<bool(int)> removeRozuvov;
    // The blacksmith's book, for GetGearRecipe.
    static inline std::function<const std::vector<std::shared_ptr<const CraftingRecipeSO>>&()> blacksmithRecipes;

    bool CheckRecipeMaterial(const CraftingMaterial& material, int quantity) const;
    bool CanCraft(const std::vector<CraftingMaterial>& materials, int quantity) const;
    bool CanCraft(const CraftingRecipeSO& recipe, int quantity) const;
    bool HasGearMats(const std::vector<CraftingMaterial>& materials) const;
    int GetMaxCraftableQuantity(const std::vector<CraftingMaterial>& materials) const;
    const CraftingRecipeSO* GetGearRecipe(const std::string& itemId) const;

    // alternative -1 is the main set with the recipe's cost, an index that alternative.
    bool CraftItem(const CraftingRecipeSO& recipe, int quantity, int alternative);
    bool NoFeesItemCraft(const CraftingRecipeSO& recipe, int quantity, int alternative);
    // One piece, made from the chosen gear pieces (instance ids, one per gear row).
    bool CraftGear(const CraftingRecipeSO& recipe, const std::vector<std::string>& chosen);
    bool NoFeesGearCraft(const CraftingRecipeSO& recipe, const std::vector<std::string>& chosen);

    void UpdateInventoryMaterials();
    void UpdateGearMaterials();
    int CountOf(const std::string& itemId) const;
    const std::vector<std::string>& PiecesOf(const std::string& gearId) const;

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    struct Plan;
    bool PlanItemCraft(const CraftingRecipeSO& recipe, int quantity, int alternative, Plan& plan) const;
    bool PlanGearCraft(const CraftingRecipeSO& recipe, const std::vector<std::string>& chosen, Plan& plan) const;
    bool Pay(int amount);
    bool ProcessItemCraft(const CraftingRecipeSO& recipe, const Plan& plan);
    bool ProcessGearCraft(const CraftingRecipeSO& recipe, const Plan& plan);
    void Recount();

    std::map<std::string, int, std::less<>> materials_;
    std::map<std::string, std::vector<std::string>, std::less<>> gear_;
};

}  // namespace Duskreach::Items
