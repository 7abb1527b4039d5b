#pragma once
// One crafting recipe: a result with its quantity, an Rozuvov cost and its materials, and other
// material sets that craft the same result. Designer asset type "CraftingRecipeSO"; the
// crafter's and the blacksmith's books are the recipes carrying their labels.
#include "engine/save/json.h"
#include "foundation/shared/rarity.h"

#include <string>
#include <vector>

namespace Duskreach::Items {

enum class RecipeCategory : int {
    None = 0, Weapon = 1, Armor = 2, Circlet = 3, Belt = 4, Necklace = 5, Bracer = 6, Ring = 7, Material = 8, Ore = 9,
    Alloy = 10, Leather = 11, Essence = 12, Wood = 13, Bone = 14, MagicDust = 15, GemStone = 16, Utility = 17,
};
enum class RecipeSubCategory : int { None = 0, Sword = 1, Bow = 2, Rod = 3, HeavyArmor = 4, LightVest = 5, Robe = 6, Katana = 7 };
enum class CraftTreeType : int {
    None = 0, SwordTree = 1, BowTree = 2, RodTree = 3, LightVestTree = 4, ArtifactsTree = 5, KatanaTree = 6,
    BarbarianSet = 7, TacticianSet = 8, GuardianSet = 9, SecretAgentSet = 10, HarbingerSet = 11, BlazingSet = 12,
    TidalSet = 13, EarthenSet = 14, TempestSet = 15, ScarletSet = 16, AzureSet = 17, GoldenSet = 18, VerdantSet = 19,
    RadiantSet = 20, AxeTree = 21,
};

// A material row; naming a gear definition asks for one owned piece of it.
struct CraftingMaterial {
    std::string materialId;
    int requiredQuantity = 1;
};
DUSKREACH_RECORD(CraftingMaterial, materialId, requiredQuantity)

struct AlternativeRecipe {
    int cost = 0;
    std::vector<CraftingMaterial> craftingMaterials;
};
DUSKREACH_RECORD(AlternativeRecipe, cost, craftingMaterials)

class CraftingRecipeSO {
public:
    std::string name;  // the asset's name, for log messages
    std::string resultId;
    int quantity = 1;
    Gear::Rarity recipeRarity = Gear::Rarity::Common;
    RecipeCategory recipeCategory = RecipeCategory::None;
    RecipeSubCategory recipeSubCategory = RecipeSubCategory::None;
    CraftTreeType craftTreeType = CraftTreeType::None;
    int recipeCost = 0;
    std::vector<CraftingMaterial> craftingMaterials;
    std::vector<AlternativeRecipe> alternativeRecipes;
    bool requiresBlueprint = false;
    std::string blueprintId;

    // The first row of the main set naming the id, else the first of the alternatives in order.
    bool RequiresMaterial(const std::string& id, int& quantityRequired) const;
    // A row of the main set names a gear definition.
    bool RequiresGearMats() const;
};

void from_json(const Engine::Json& json, CraftingRecipeSO& recipe);

}  // namespace Duskreach::Items
