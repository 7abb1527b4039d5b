/*
 * Acts on the inventory stack the player last picked and shows the command groups that fit it.
 * HandleSelected stores the item, its inventory's name and its slot index, and Selected checks
 * these three against the live inventory before anything uses them. Each command starts from
 * Selected, tests which inventory the stack is in, does its work through the inventories manager,
 * and then clears the name and updates the groups. Destroying takes two steps: RaiseDeleteRequest
 * asks, and DestroyItem acts on the confirm.
 */
#include "ui/bag_commands_ui.h"

#include "engine/canvas/canvas.h"
#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "gear/gearing_manager.h"
#include "items/gear_equip.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/inventory_unit.h"
#include "items/soul_binder.h"

namespace Duskreach::UI {

using Foundation::GameStaticEvents;
using Foundation::Settings;
using Foundation::UIActionType;

namespace {

std::string Ui(std::string_view key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

void Show(const Engine::Handle<Engine::CanvasGroup>& handle, bool on) {
    if (Engine::CanvasGroup* group = handle.get()) {
        // The group's object stays active; when hidden it is transparent, takes no input and lets
        // clicks through to what lies behind it.
        group->alpha = on ? 1.f : 0.f;
        group->interactable = on;
        group->blocksRaycasts = on;
    }
}

// The localized name, then a blank and the grade when there is one.
std::string NameOf(const Items::InventoryItem& item) {
    // The cast fails for items that are not inventory units, and these fall back to the plain
    // itemName.
    const auto* unit = dynamic_cast<const Items::InventoryUnit*>(&item);
    return unit ? unit->DisplayName() : item.itemName;
}

// BagWindowUI listens for this game event and rebuilds its text list from it.
void Refresh() { GameStaticEvents::InvokeGameEvent(Settings::inventoryContentChanged); }

}  // namespace

void BagCommandsUI::OnCreate() {
    _itemSelectedIndex = -1;
    _inventorySelected.clear();
    ShowGroups();
}

void BagCommandsUI::OnEnable() {
    Keep(Items::InventoryEvents::OnSelected.Subscribe(this, &BagCommandsUI::HandleSelected));
    // The inventory's name is not needed: ShowGroups checks the selection again, so the groups
    // disappear once the picked slot holds something else.
    Keep(Items::InventoryEvents::OnContentChanged.Subscribe([this](const std::string&) { ShowGroups(); }));
    ShowGroups();
}

void BagCommandsUI::HandleSelected(Engine::Handle<Items::InventoryItem> item, const std::string& inventory, int index) {
    Items::InventoryItem* stack = item.get();
    // Anything that is not an inventory unit is stored as an empty handle, which makes Selected
    // return null and hides both groups.
    _selected = dynamic_cast<Items::InventoryUnit*>(stack) ? item : Engine::Handle<Items::InventoryItem>();
    _itemSelectedIndex = index;
    _inventorySelected = inventory;
    ShowGroups();
}

Items::InventoryItem* BagCommandsUI::Selected() const {
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    const Items::Inventory* inventory = inventories ? inventories->Find(_inventorySelected) : nullptr;
    Items::InventoryItem* item = _selected.get();
    // The slot must still hold the very object that was picked. If slot 4 was picked and its stack
    // has since moved to slot 7, Peek(4) no longer matches and the commands do nothing.
    return inventory && item && inventory->Peek(_itemSelectedIndex) == item ? item : nullptr;
}

void BagCommandsUI::ShowGroups() {
    const Items::InventoryItem* item = Selected();
    // A gear piece in the bag shows both groups, other stacks in the bag show just this one, and a
    // worn piece shows just the gear group.
    Show(inventoryCommands, item && _inventorySelected == Settings::bagInventory);
    Show(gearCanvasCommands, item && item->IsGear());
}

void BagCommandsUI::Equip() {
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    const Items::InventoryItem* item = Selected();
    if (!inventories || !item || !item->IsGear() || _inventorySelected != Settings::bagInventory) return;
    // When equipping fails, the selection is kept, so the player can try again without picking the
    // piece anew.
    if (!Items::EquipFromSlot(inventories->BagInventory(), _itemSelectedIndex)) return;
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Equip);
    _inventorySelected.clear();
    ShowGroups();
}

void BagCommandsUI::Unequip() {
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    const Items::InventoryItem* item = Selected();
    if (!inventories || !item || !item->IsGear() || _inventorySelected == Settings::bagInventory) return;
    Items::Inventory* equipment = inventories->Find(_inventorySelected);
    if (!equipment) return;
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Unequip);
    // Read before the move, because the piece itself may take the last free slot. Asked
    // afterwards, a bag that had one slot left would report full and the warehouse message would
    // appear wrongly.
    const bool bagFull = inventories->BagInventory().IsFull();
    if (Items::Unequip(*equipment) == Items::UnequipResult::Nothing) return;
    if (bagFull) GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage, Ui("BagFull_MoveToWh"));
    _inventorySelected.clear();
    ShowGroups();
}

void BagCommandsUI::MoveToWarehouse() {
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    if (!inventories || !Selected()) return;
    if (_inventorySelected != Settings::bagInventory) {
        Engine::Log::Error("Can't move item from {} inventory", _inventorySelected);
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    inventories->MoveToWarehouse(inventories->BagInventory(), _itemSelectedIndex);
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Move);
    Refresh();
    _inventorySelected.clear();
    ShowGroups();
}

// Changes nothing in the inventory. For three of an item the question reads as the localized
// "Destroy", then the name followed by "x3?" on a second line.
void BagCommandsUI::RaiseDeleteRequest() {
    const Items::InventoryItem* item = Selected();
    if (!item) return;
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::DeleteFromBagRequest,
                                                Engine::Format("{0}\n{1} x{2}?", Ui("Destroy"), NameOf(*item), item->Quantity));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
}

void BagCommandsUI::DestroyItem() {
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    // Checked again at the confirm, since the slot may have changed while the question was open.
    const Items::InventoryItem* item = Selected();
    if (!inventories || !item) return;
    if (_inventorySelected != Settings::bagInventory) {
        Engine::Log::Error("Can't destroy item from {} inventory", _inventorySelected);
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    // What is needed later is copied out here, because clearing the slot may end the item's life.
    // The message below also uses the item and so has to come before ClearSlot.
    const std::string instance = item->InstanceID;
    const bool gear = item->IsGear();
    const bool binder = dynamic_cast<const Items::SoulBinder*>(item) != nullptr;
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage,
                                                Engine::Format("{0} x{1}\n{2}", NameOf(*item), item->Quantity, Ui("Destroyed")));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Drop);
    inventories->BagInventory().ClearSlot(_itemSelectedIndex);
    // Gear and soul binders have records outside the bag, keyed by instance ID. Clearing the slot
    // alone would leave those entries behind.
    if (gear)
        if (Gear::GearingManager* manager = Gear::GearingManager::TryInstance()) manager->RemoveGear(instance);
    if (binder && !instance.empty()) inventories->soulBinders.erase(instance);
    Refresh();
    _inventorySelected.clear();
    ShowGroups();
}

}  // namespace Duskreach::UI
