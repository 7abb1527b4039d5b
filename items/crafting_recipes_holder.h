#pragma once
// The two recipe books (the crafter's items, the blacksmith's gear), loaded once by label; which
// recipes use each item as a material; and the player's wish list of recipes with the materials
// wished for, saved as "CraftingRecipesHolder".
#include "engine/assets/assets.h"
#include "engine/save/persistent_singleton.h"
#include "engine/save/save_participant.h"
#include "items/crafting_recipe_so.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Duskreach::Items {

class CraftingRecipesHolder : public Engine::PersistentSingleton<CraftingRecipesHolder>, public Engine::SaveParticipant {
public:
    static constexpr const char* kObjectName = "CraftingRecipesHolder";
    using Book = std::vector<std::shared_ptr<const CraftingRecipeSO>>;

    std::string crafterLabel = "CrafterRecipes";
    std::string blacksmithLabel = "BlacksmithRecipes";

    const Book& CraftingRecipes() const { return crafting_; }
    const Book& BlacksmithRecipes() const { return blacksmith_; }
    bool loaded() const { return crafterLoaded_ && blacksmithLoaded_; }
    // (result id, required quantity) of every recipe using the item, blacksmith's first.
    const std::vector<std::pair<std::string, int>>& RecipesUsing(const std::string& itemId) const;

    void AddRecipeToWishlist(const CraftingRecipeSO& recipe, const std::vector<CraftingMaterial>& materials);
    void RemoveRecipeFromWishlist(const CraftingRecipeSO& recipe);
    bool IsRecipeWishlisted(const CraftingRecipeSO& recipe) const { return wishlist_.contains(recipe.resultId); }
    bool IsMaterialWishlisted(const std::string& itemId) const { return wishlistedMaterials_.contains(itemId); }

    std::string GetGuid() const override { return "CraftingRecipesHolder"; }
    std::string OnSave() override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return true; }

    // Starts the two loads; done once.
    void LoadRecipes();

protected:
    void OnInstanceCreate() override;
    void OnInstanceDestroy() override;

private:
    void BuildIndex();
    void ApplyWishlist(const std::string& text);
    void RebuildWishlistedMaterials();

    Book crafting_;
    Book blacksmith_;
    bool crafterLoaded_ = false;
    bool blacksmithLoaded_ = false;
    Engine::AssetHandle crafterHandle_;
    Engine::AssetHandle blacksmithHandle_;
    std::map<std::string, std::vector<std::pair<std::string, int>>> index_;
    std::map<std::string, std::set<std::string>> wishlist_;
    std::set<std::string> wishlistedMaterials_;
    std::string pendingWishlist_;
};

}  // namespace Duskreach::Items
