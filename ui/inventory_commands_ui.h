#pragma once
// The town inventory screen: the warehouse, the gear storage and the bag in one grid (chosen by
// tabs), the worn pieces in the equipment column, the gear detail panel on the piece under the
// focus or the pointer (else the selected one), and the commands on the selection: equip,
// unequip, move between warehouse and bag, reorder, delete with confirmation, sort, and recover
// what waits in the fallback inventory. It opens through the HUD switcher by its group.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "ui/i_hud_displayable.h"

#include <string>

namespace Duskreach::Engine {
class CanvasGroup;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::Items {
class Inventory;
class InventoryItem;
}  // namespace Duskreach::Items
namespace Duskreach::Gear {
class GearTooltip;
}

namespace Duskreach::UI {

class InventoryGridUI;

class InventoryCommandsUI : public Engine::Component, public IHUDisplayable {
public:
    static constexpr float kFadeSeconds = 0.2f;

    HudCategory hudCategory = HudCategory::Inventory;
    // The screen itself; this controller stays active so that its fades run.
    Engine::ObjectHandle window;
    Engine::Handle<Engine::CanvasGroup> commandsCanvasGroup;
    Engine::Handle<InventoryGridUI> inventoryDisplay;
    Engine::Handle<InventoryGridUI> equipmentDisplay;
    Engine::ObjectHandle recoverFromFallbackButton;
    Engine::ObjectHandle sortButton;
    Engine::Handle<Gear::GearTooltip> tooltip;
    // What the selection is and whether it may leave a run.
    Engine::Handle<Engine::Text> selectionText;

    Engine::Handle<Items::InventoryItem> _itemSelected;
    int _itemSelectedIndex = -1;
    std::string _inventorySelected;

    void Show() override;
    void Hide() override;
    HudCategory GetCategory() const override { return hudCategory; }
    bool shown() const;

    // The grid's tab.
    void ShowInventory(const std::string& name);
    void MoveSelectedToBag();
    void MoveGearToBag();
    void MoveSelectedToMain();
    void RaiseDeleteRequest();
    // The delete windows' confirm.
    void MoveSelectedToBin();
    void SortMainInventory();
    void SortGearInventory();
    // Sorts whichever of the two the grid shows.
    void SortShown();
    void RecoverItemsFromFallback();
    // The next slot picked in the same inventory swaps places with the selection.
    void OrderSelected();
    void EquipSelected();
    void UnEquipSelected();

    // The selected stack, none when the slot no longer holds it.
    Items::InventoryItem* Selected() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Tick() override;

private:
    void HandleSelected(Engine::Handle<Items::InventoryItem> item, const std::string& inventory, int index);
    void ClearSelection();
    void ShowCommands();
    void Refresh();
    static Engine::Routine FadeOut(Engine::Handle<InventoryCommandsUI> self);
    static Engine::Routine RefreshNextFrame();

    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    Engine::RoutineHandle fade_;
    bool ordering_ = false;
    std::string tooltipShown_;
};

}  // namespace Duskreach::UI
