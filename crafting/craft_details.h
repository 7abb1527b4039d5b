#pragma once
// The recipe panel of a workbench: the recipe chosen in the ledger with its result, materials
// (owned and needed), Rozuvov cost and wish-list state. The player picks how many crafts (1 up
// to what the materials allow), steps through the recipe's material sets, asks for the craft and
// confirms it in the request window, paying Rozuvov or watching a rewarded video instead.
#include "crafting/craft_material_ui.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/request_type.h"
#include "items/crafting_recipe_so.h"
#include "ui/item_slot_ui.h"

#include <string>
#include <vector>

namespace Duskreach::Crafting {

class CraftDetails : public Engine::Component {
public:
    static constexpr const char* kGold = "#F1BD43";

    Meta::RequestType requestType = Meta::RequestType::CraftRequest;
    Engine::Handle<UI::ItemSlotUI> craftResultIcon;  // its frame is the rarity frame
    Engine::Handle<Engine::Text> craftResultName;
    Engine::Handle<Engine::Text> craftResultDescription;
    Engine::Handle<Engine::Text> craftResultQuantity;
    Engine::Handle<Engine::Text> craftCost;
    Engine::ObjectHandle sparkles;
    Engine::ObjectHandle overlay;
    Engine::ObjectHandle addWishlist;
    Engine::ObjectHandle removeWishlist;
    std::vector<Engine::Handle<CraftMaterialUI>> craftMaterials;
    Engine::ObjectHandle alternativesConfig;
    Engine::Handle<Engine::Text> alternativeNr;
    // Shown for a recipe with a craft tree; on the blacksmith's panel only.
    Engine::ObjectHandle showCraftTreeButton;
    Engine::Color defaultColor = Engine::Color::White();
    Engine::Color insufficientRozuvovlColor{1.f, 0.35f, 0.3f, 1.f};

    void OnRecipeSelected(const Items::CraftingRecipeSO* recipe);
    void ModifyCraftQuantity(int quantity);
    void ModifyAlternative(int alt);
    void RaiseCraftRequest();
    // The blacksmith's craft button: a recipe that consumes owned gear pieces opens the gear
    // material window instead of the plain request.
    void RaiseCraftGearRequest();
    void ShowRecipeTree();
    void CraftItem();
    void CraftItemWithNoFees();
    void AddToWishlist();
    void RemoveFromWishlist();
    std::string RecipeName() const;

    const Items::CraftingRecipeSO* recipe() const { return _recipe; }
    int quantityToCraft() const { return _quantityToCraft; }
    int alternative() const { return _alternative; }
    int craftCostPerCraft() const { return _craftCost; }
    const std::vector<Items::CraftingMaterial>& craftMats() const { return _craftMats; }
    bool hasFaded() const { return _hasFaded; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void SetAlternativeRecipe(int alt);
    void SetRecipeDetails();
    void SetBasicInfo();
    void SetCraftCost();
    void SetCraftingMaterials();
    void SetWishlistButtons();
    void SetDefaultValues();
    void DisplayCraftMessage();
    void DisplayCannotCraftMessage();

    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    bool _hasFaded = false;
    const Items::CraftingRecipeSO* _recipe = nullptr;
    std::vector<Items::CraftingMaterial> _craftMats;
    int _craftCost = 0;
    int _quantityToCraft = 1;
    int _alternative = -1;
    Engine::Connection selected_;
};

}  // namespace Duskreach::Crafting
