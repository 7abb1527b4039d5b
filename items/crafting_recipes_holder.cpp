/*
 * Loads the two recipe books, indexes them by material and keeps the wish list. The loads finish
 * in either order, and the later one builds the index and applies any wish list text that arrived
 * too early. Other classes reach the books and wishes through hooks installed when the instance is
 * created. The set of wished materials is derived from the per-result wish list and must be kept
 * in step with it.
 */
#include "items/crafting_recipes_holder.h"

#include "engine/core/log.h"
#include "items/crafting_manager.h"
#include "items/items.h"
#include "items/pickup.h"

namespace Duskreach::Items {

namespace {
// Skips empty references and assets of another type, so a book holds no null recipes.
CraftingRecipesHolder::Book Read(const Engine::AssetHandle& handle) {
    CraftingRecipesHolder::Book book;
    for (const Engine::AssetRef& asset : handle.results()) {
        if (!asset) continue;
        auto recipe = asset->As<CraftingRecipeSO>();
        if (!recipe) continue;
        if (recipe->name.empty()) {
            // Names a copy after the asset's address, leaving the loaded asset itself unchanged.
            auto named = std::make_shared<CraftingRecipeSO>(*recipe);
            named->name = asset->address;
            recipe = named;
        }
        book.push_back(recipe);
    }
    return book;
}
}  // namespace

void CraftingRecipesHolder::OnInstanceCreate() {
    // The hooks look up the instance on each call instead of capturing this, so after the holder
    // is gone they give an empty book or false. The static book exists because the hook returns a
    // reference.
    CraftingManager::blacksmithRecipes = [] () -> const Book& {
        static const Book none;
        const CraftingRecipesHolder* holder = TryInstance();
        return holder ? holder->BlacksmithRecipes() : none;
    };
    Pickup::wishlisted = [](const std::string& id) {
        const CraftingRecipesHolder* holder = TryInstance();
        return holder && holder->IsMaterialWishlisted(id);
    };
    LoadRecipes();
}

void CraftingRecipesHolder::OnInstanceDestroy() {
    crafterHandle_.Release();
    blacksmithHandle_.Release();
}

// A valid handle means loading has begun, so a repeated call starts nothing.
void CraftingRecipesHolder::LoadRecipes() {
    if (crafterHandle_.valid() || blacksmithHandle_.valid()) return;
    crafterHandle_ = Engine::Assets::LoadByLabelAsync(crafterLabel, [this](const Engine::AssetHandle& h) {
        if (!h.succeeded()) {
            Engine::Log::Error("Failed to load recipes.");
            return;
        }
        crafting_ = Read(h);
        crafterLoaded_ = true;
        // Only the second success passes this test. If either load fails, loaded() stays false,
        // the index is not built and a waiting wish list stays pending.
        if (loaded()) BuildIndex();
    });
    blacksmithHandle_ = Engine::Assets::LoadByLabelAsync(blacksmithLabel, [this](const Engine::AssetHandle& h) {
        if (!h.succeeded()) {
            Engine::Log::Error("Failed to load gear recipes.");
            return;
        }
        blacksmith_ = Read(h);
        blacksmithLoaded_ = true;
        if (loaded()) BuildIndex();
    });
}

// Tests each cached item against each recipe, so the item cache must be filled beforehand; ids
// missing from it get no entry. A recipe appears once per material even if several of its sets use
// it, with the quantity RequiresMaterial finds first.
void CraftingRecipesHolder::BuildIndex() {
    index_.clear();
    for (const auto& [id, item] : Items::LookupCache) {
        auto& uses = index_[id];
        for (const Book* book : {&blacksmith_, &crafting_})
            for (const auto& recipe : *book) {
                int required = 0;
                if (recipe->RequiresMaterial(id, required)) uses.emplace_back(recipe->resultId, required);
            }
    }
    // The exchange empties the pending text before it is applied, so a later rebuild cannot apply
    // it again over newer wishes.
    if (!pendingWishlist_.empty()) ApplyWishlist(std::exchange(pendingWishlist_, {}));
}

const std::vector<std::pair<std::string, int>>& CraftingRecipesHolder::RecipesUsing(const std::string& itemId) const {
    static const std::vector<std::pair<std::string, int>> none;
    auto it = index_.find(itemId);
    return it == index_.end() ? none : it->second;
}

// Wishes are keyed by result id, so recipes with the same result share one entry, and adding again
// merges the materials into it.
void CraftingRecipesHolder::AddRecipeToWishlist(const CraftingRecipeSO& recipe, const std::vector<CraftingMaterial>& materials) {
    auto& wished = wishlist_[recipe.resultId];
    for (const CraftingMaterial& m : materials) {
        wished.insert(m.materialId);
        wishlistedMaterials_.insert(m.materialId);
    }
}

void CraftingRecipesHolder::RemoveRecipeFromWishlist(const CraftingRecipeSO& recipe) {
    if (!wishlist_.erase(recipe.resultId)) {
        Engine::Log::Warning("Recipe {} not found in wishlist.", recipe.name);
        return;
    }
    RebuildWishlistedMaterials();
}

// Rebuilds instead of subtracting, because wishes can share materials: if two results both need
// iron, dropping one must leave iron wished for.
void CraftingRecipesHolder::RebuildWishlistedMaterials() {
    wishlistedMaterials_.clear();
    for (const auto& [result, materials] : wishlist_) wishlistedMaterials_.insert(materials.begin(), materials.end());
}

std::string CraftingRecipesHolder::OnSave() {
    Engine::Json json = Engine::Json::object();
    for (const auto& [result, materials] : wishlist_) json[result] = Engine::Json(std::vector<std::string>(materials.begin(), materials.end()));
    return json.dump();
}

// Empty text leaves the current wishes as they are. Text that arrives before both books are loaded
// is held, a later one replacing an earlier.
void CraftingRecipesHolder::OnLoad(const std::string& text) {
    if (text.empty()) return;
    if (!loaded()) {
        pendingWishlist_ = text;
        return;
    }
    ApplyWishlist(text);
}

void CraftingRecipesHolder::ApplyWishlist(const std::string& text) {
    wishlist_.clear();
    wishlistedMaterials_.clear();
    try {
        const Engine::Json json = Engine::Json::parse(text);
        if (json.is_null()) return;
        if (!json.is_object()) throw std::runtime_error("the wish list is not an object");
        // Parses into a local map and moves it in only when every entry is valid, so a bad value
        // halfway through leaves an empty wish list, not a partial one.
        std::map<std::string, std::set<std::string>> read;
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!it->is_array()) throw std::runtime_error(it.key() + " is not a list");
            for (const auto& id : *it) {
                if (!id.is_string()) throw std::runtime_error(it.key() + " holds a value that is not text");
                read[it.key()].insert(id.get<std::string>());
            }
        }
        wishlist_ = std::move(read);
        RebuildWishlistedMaterials();
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to deserialize wishlist recipes: {}", e.what());
        wishlist_.clear();
    }
}

}  // namespace Duskreach::Items
