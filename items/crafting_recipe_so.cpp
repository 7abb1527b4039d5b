/*
 * Searches a recipe's material rows and builds recipes from JSON. Loading also raises or clamps
 * bad numbers, so the crafting code can count on positive quantities and costs that are not
 * negative.
 */
#include "items/crafting_recipe_so.h"

#include "items/items.h"

namespace Duskreach::Items {

using Engine::JsonDetail::ReadMember;

// Stops at the first matching row and does not add up repeats: rows of 2 and 3 for one id report
// 2. The output is set to 0 on a miss, overwriting whatever the caller had there.
bool CraftingRecipeSO::RequiresMaterial(const std::string& id, int& quantityRequired) const {
    for (const CraftingMaterial& m : craftingMaterials)
        if (m.materialId == id) {
            quantityRequired = m.requiredQuantity;
            return true;
        }
    for (const AlternativeRecipe& a : alternativeRecipes)
        for (const CraftingMaterial& m : a.craftingMaterials)
            if (m.materialId == id) {
                quantityRequired = m.requiredQuantity;
                return true;
            }
    quantityRequired = 0;
    return false;
}

bool CraftingRecipeSO::RequiresGearMats() const {
    for (const CraftingMaterial& m : craftingMaterials)
        if (Items::TryGetGear(m.materialId)) return true;
    return false;
}

void from_json(const Engine::Json& json, CraftingRecipeSO& r) {
    ReadMember(json, "name", r.name);
    ReadMember(json, "resultId", r.resultId);
    ReadMember(json, "quantity", r.quantity);
    // The enums are stored as numbers, so each goes through an int and a cast. Renumbering an
    // enumerator would change the meaning of existing assets.
    int rarity = static_cast<int>(r.recipeRarity);
    ReadMember(json, "recipeRarity", rarity);
    r.recipeRarity = static_cast<Gear::Rarity>(rarity);
    int category = 0;
    ReadMember(json, "recipeCategory", category);
    r.recipeCategory = static_cast<RecipeCategory>(category);
    int sub = 0;
    ReadMember(json, "recipeSubCategory", sub);
    r.recipeSubCategory = static_cast<RecipeSubCategory>(sub);
    int tree = 0;
    ReadMember(json, "craftTreeType", tree);
    r.craftTreeType = static_cast<CraftTreeType>(tree);
    ReadMember(json, "recipeCost", r.recipeCost);
    ReadMember(json, "craftingMaterials", r.craftingMaterials);
    ReadMember(json, "alternativeRecipes", r.alternativeRecipes);
    ReadMember(json, "requiresBlueprint", r.requiresBlueprint);
    ReadMember(json, "blueprintId", r.blueprintId);
    // Broken numbers would make a craft free or endless.
    if (r.quantity < 1) r.quantity = 1;
    // Zero stays a legal cost; only negative ones are raised to it.
    if (r.recipeCost < 0) r.recipeCost = 0;
    for (auto* set : {&r.craftingMaterials})
        for (CraftingMaterial& m : *set)
            if (m.requiredQuantity < 1) m.requiredQuantity = 1;
    // Alternatives get the same limits as the main set, since CraftItem can select either.
    for (AlternativeRecipe& a : r.alternativeRecipes) {
        if (a.cost < 0) a.cost = 0;
        for (CraftingMaterial& m : a.craftingMaterials)
            if (m.requiredQuantity < 1) m.requiredQuantity = 1;
    }
}

}  // namespace Duskreach::Items
