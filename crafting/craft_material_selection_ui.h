#pragma once
// The blacksmith's gear material window: a recipe that consumes whole gear pieces asks which of
// the owned pieces go into the furnace. It shows the result and cost, the other materials with
// owned / needed, one requirement slot per gear the recipe consumes and a grid of the owned
// matching pieces; the player moves pieces into the slots and back, then asks for the craft,
// paid in Rozuvov or free after a rewarded video. The choice is one piece per gear id; it is
// dropped on a new recipe and after every craft.
#include "crafting/craft_material_ui.h"
#include "crafting/gear_material_ui.h"
#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "foundation/shared/request_type.h"
#include "items/crafting_recipe_so.h"
#include "ui/item_slot_ui.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Crafting {

class CraftMaterialSelectionUI : public Engine::Component {
public:
    static constexpr const char* kCloseEvent = "CloseMatsSelectWindow";

    Meta::RequestType requestType = Meta::RequestType::CraftGearRequest;
    std::vector<Engine::Handle<CraftMaterialUI>> craftMaterialRequirements;
    std::vector<Engine::Handle<GearMaterialUI>> gearMaterialRequirements;
    // Where the grid's slots are looked for when the window is made; the requirement slots lie outside.
    Engine::ObjectHandle gridRoot;
    Engine::Handle<UI::ItemSlotUI> resultIcon;  // its frame is the rarity frame
    Engine::ObjectHandle sparkles;
    Engine::Handle<Engine::Text> resultName, resultDescription, gearPrimaryStat, gearSecondaryStat, craftCost;
    Engine::Handle<Engine::Button> addInstance, removeInstance, craftButton;
    Engine::Color defaultColor = Engine::Color::White();
    Engine::Color insufficientColor{1.f, 0.f, 0.f, 1.f};

    void SetRecipe(const Items::CraftingRecipeSO* recipe);
    void StaticEvents_OnGearInstanceMatSelected(Gear::GearInstance* instance, int index);
    void UpdateButtonState(const std::string& gearInstanceId);
    void AddGearInstance();
    void RemoveGearInstance();
    void RaiseCraftRequest();
    void CraftGear();
    void CraftGearWithNoFees();
    void CloseWindow();
    void StaticEvents_OnCraftSuccess(const Items::CraftingRecipeSO* recipe, int quantity);

    const Items::CraftingRecipeSO* recipe() const { return _recipe; }
    // Gear id to the chosen piece's instance id.
    const std::map<std::string, std::string, std::less<>>& selectedGearMats() const { return _selectedGearMats; }
    const std::vector<Engine::Handle<GearMaterialUI>>& grid() const { return _gearMatGrid; }
    int filledSlots() const { return _filledSlots; }
    bool RequirementsFilled() const;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void FindGrid();
    void ClearAllSlots();
    void DisplayGearMatsOnGrid();
    void DisplayRequirements();
    void SetRecipeDetails();
    void UpdateCraftButton();
    bool IsChosen(std::string_view instanceId) const;
    GearMaterialUI* RequirementFor(const std::string& gearId) const;
    GearMaterialUI* GridSlot(int index) const;
    std::vector<std::string> ChosenPieces() const;
    std::string ResultName() const;
    void Craft(bool paid);
    void DisplayGearCrafted(const std::string& gearId);
    void DisplayCannotCraftGear();

    std::vector<Engine::Handle<GearMaterialUI>> _gearMatGrid;
    int _filledSlots = 0;
    bool _gridFound = false;
    const Items::CraftingRecipeSO* _recipe = nullptr;
    std::vector<std::shared_ptr<const Items::EquipableGear>> _requiredGearMats;
    std::vector<Items::CraftingMaterial> _craftingMaterials;
    std::map<std::string, std::string, std::less<>> _selectedGearMats;
    std::string _selectedGearMat;
    int _selectedIndex = -1;
};

}  // namespace Duskreach::Crafting
