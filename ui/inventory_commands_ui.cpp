/*
 * Runs the inventory window: it follows the selected slot, shows the commands and gear details
 * that fit it, and carries out moves, deletion, sorting and equipping. The selection is an item
 * handle, an inventory name and a slot index, set by HandleSelected and checked again through
 * Selected before a command acts on it. Commands report their outcome as UI action events or
 * request messages, and those that change a slot end in Refresh, which announces the change one
 * frame later. Show and Hide share one fade routine, so starting either stops the other.
 */
#include "ui/inventory_commands_ui.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "gear/gear_tooltip.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_equip.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/soul_binder.h"
#include "ui/inventory_grid_ui.h"

namespace Duskreach::UI {

using Foundation::GameStaticEvents;
using Foundation::Settings;
using Foundation::UIActionType;
using Foundation::Utils;

namespace {

// Fades and delayed refreshes run on unscaled time, so they go on while the game's time is slowed
// or stopped.
constexpr Engine::RoutineOptions kUnscaled{.segment = Engine::RoutineSegment::Unscaled};

// Null when there is no manager, for instance while a scene is torn down; callers check it.
Items::InventoriesManager* Manager() { return Items::InventoriesManager::TryInstance(); }

std::string Ui(std::string_view key) { return Utils::LocalizeString(key, "UI_Strings"); }

// Only an InventoryUnit has a display name; other items fall back to the plain itemName.
std::string NameWithGrade(const Items::InventoryItem& item) {
    const auto* unit = dynamic_cast<const Items::InventoryUnit*>(&item);
    return unit ? unit->DisplayName() : item.itemName;
}

}  // namespace

void InventoryCommandsUI::OnCreate() {
    // Without a window or a group on it _canvasGroup stays empty, and Show and Hide then work
    // without a fade.
    if (Engine::Object* w = window.get()) _canvasGroup = w->GetComponent<Engine::CanvasGroup>();
}

void InventoryCommandsUI::OnEnable() {
    Keep(Items::InventoryEvents::OnSelected.Subscribe(this, &InventoryCommandsUI::HandleSelected));
    // A stack that moved away or was used up is no longer the selection.
    Keep(Items::InventoryEvents::OnContentChanged.Subscribe([this](const std::string&) {
        // The handler ignores which inventory changed, as Selected checks the slot itself. The
        // test for an empty name avoids clearing again when nothing is selected.
        if (!_inventorySelected.empty() && !Selected()) ClearSelection();
    }));
}

bool InventoryCommandsUI::shown() const {
    const Engine::Object* w = window.get();
    return w && w->activeSelf();
}

// Returns the item only if the inventory can be found, the item is still alive and the remembered
// slot still holds that same object. If a stack picked in slot 3 has since moved to slot 7, slot 3
// no longer matches and the result is null, so no command acts on whatever took its place.
Items::InventoryItem* InventoryCommandsUI::Selected() const {
    Items::InventoriesManager* inventories = Manager();
    Items::Inventory* inventory = inventories ? inventories->Find(_inventorySelected) : nullptr;
    Items::InventoryItem* item = _itemSelected.get();
    if (!inventory || !item || inventory->Peek(_itemSelectedIndex) != item) return nullptr;
    return item;
}

void InventoryCommandsUI::HandleSelected(Engine::Handle<Items::InventoryItem> item, const std::string& inventory, int index) {
    if (!shown()) return;
    Items::InventoriesManager* inventories = Manager();
    // After OrderSelected, a pick of a different slot in the same inventory names the second place
    // of the exchange.
    if (ordering_ && inventories && inventory == _inventorySelected && index != _itemSelectedIndex) {
        ordering_ = false;
        if (Items::Inventory* held = inventories->Find(inventory)) {
            // The shared pointers keep both stacks alive while neither slot holds them.
            std::shared_ptr<Items::InventoryItem> from = held->At(_itemSelectedIndex);
            std::shared_ptr<Items::InventoryItem> to = held->At(index);
            held->ClearSlot(_itemSelectedIndex);
            held->ClearSlot(index);
            held->PutAt(index, from);
            held->PutAt(_itemSelectedIndex, to);
            Refresh();
        }
    }
    // A pick in another inventory, or of the same slot again, also ends the ordering and counts as
    // a plain selection.
    ordering_ = false;
    _itemSelected = item;
    _itemSelectedIndex = index;
    _inventorySelected = inventory;
    ShowCommands();
}

// Also disarms a pending ordering, which would otherwise apply to a slot that is no longer chosen.
void InventoryCommandsUI::ClearSelection() {
    _itemSelected = {};
    _itemSelectedIndex = -1;
    _inventorySelected.clear();
    ordering_ = false;
    ShowCommands();
}

// Goes through Selected rather than the raw fields, so a selection that has gone stale hides the
// commands and blanks the text just as an empty one does.
void InventoryCommandsUI::ShowCommands() {
    const Items::InventoryItem* item = Selected();
    if (Engine::CanvasGroup* commands = commandsCanvasGroup.get()) {
        commands->alpha = item ? 1.f : 0.f;
        commands->interactable = item != nullptr;
        commands->blocksRaycasts = item != nullptr;
    }
    if (Engine::Text* text = selectionText.get()) {
        if (!item) {
            text->SetText("");
        } else {
            // An item that is not an InventoryUnit is reported as not carriable, in line with the
            // check in MoveSelectedToBag.
            const auto* unit = dynamic_cast<const Items::InventoryUnit*>(item);
            const std::string carry = unit && unit->CanBeCarried() ? "CARRIABLE: this item can be carried outside of this RUN"
                                                                   : "NOT CARRIABLE: this item cannot be carried outside of this RUN";
            text->SetText(NameWithGrade(*item) + "\n" + carry);
        }
    }
}

void InventoryCommandsUI::Tick() {
    if (!shown()) return;
    // The detail panel follows the focus or the pointer, else the selection.
    std::string instance;
    Items::InventoriesManager* inventories = Manager();
    // The first grid with a pointed slot wins, the inventory before the equipment. If that slot is
    // empty or holds no gear, instance stays empty and the selection is used below.
    for (const Engine::Handle<InventoryGridUI>& grid : {inventoryDisplay, equipmentDisplay}) {
        const InventoryGridUI* g = grid.get();
        if (!g || !inventories) continue;
        if (std::optional<InventorySlotRef> slot = g->Pointed()) {
            const Items::Inventory* inventory = inventories->Find(slot->inventory);
            const Items::InventoryItem* stack = inventory ? inventory->Peek(slot->index) : nullptr;
            instance = stack && stack->IsGear() ? stack->InstanceID : std::string();
            break;
        }
    }
    if (instance.empty())
        if (const Items::InventoryItem* item = Selected(); item && item->IsGear()) instance = item->InstanceID;
    // Details are rebuilt only when the instance changes, not on each frame.
    if (instance == tooltipShown_) return;
    tooltipShown_ = instance;
    if (Gear::GearTooltip* t = tooltip.get()) {
        const Gear::GearingManager* gear = Gear::GearingManager::TryInstance();
        // A null argument stands for no gear to describe.
        t->DisplayGearInstanceDetails(gear && !instance.empty() ? gear->Find(instance) : nullptr);
    }
}

void InventoryCommandsUI::Show() {
    Engine::Object* w = window.get();
    if (!w) return;
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Open);
    // Stops a fade-out still under way; left running, it would deactivate the window just after it
    // was reopened.
    fade_.Kill();
    w->SetActive(true);
    if (InventoryGridUI* grid = inventoryDisplay.get()) grid->Refresh();
    if (InventoryGridUI* grid = equipmentDisplay.get()) grid->Refresh();
    ClearSelection();
    // Differs from the empty string that Tick computes when no gear is pointed at or selected, so
    // the first Tick after opening updates the tooltip even then.
    tooltipShown_ = "?";
    if (_canvasGroup)
        fade_ = Engine::Routines::Start(*this, Utils::FadeCanvasGroup(_canvasGroup, kFadeSeconds, 1.f), kUnscaled);
    Items::InventoriesManager* inventories = Manager();
    // The recover button is offered only while the fallback inventory holds something.
    if (Engine::Object* recover = recoverFromFallbackButton.get())
        recover->SetActive(inventories && inventories->FallbackInventoryNotEmpty());
    if (Engine::Object* sort = sortButton.get()) sort->SetActive(true);
}

// Fades the window out and then announces the close. A second call during the fade kills the first
// routine before it reaches its announcement and starts over, so the close is still announced
// once.
void InventoryCommandsUI::Hide() {
    fade_.Kill();
    Engine::Object* w = window.get();
    // With nothing to fade the close is announced at once, because listeners such as the interact
    // button stay locked until they hear it.
    if (!w || !w->activeSelf() || !_canvasGroup) {
        if (w) w->SetActive(false);
        GameStaticEvents::InvokeHideHUD(hudCategory);
        return;
    }
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Close);
    fade_ = Engine::Routines::Start(*this, FadeOut(this), kUnscaled);
}

// Static with a handle instead of a member using this: the component can be destroyed during the
// fade, and the check after the wait ends the routine in that case.
Engine::Routine InventoryCommandsUI::FadeOut(Engine::Handle<InventoryCommandsUI> self) {
    co_await Utils::FadeCanvasGroup(self->_canvasGroup, kFadeSeconds, 0.f);
    if (!self) co_return;
    GameStaticEvents::InvokeHideHUD(self->hudCategory);
    self->ClearSelection();
    if (Engine::Object* w = self->window.get()) w->SetActive(false);
}

void InventoryCommandsUI::ShowInventory(const std::string& name) {
    if (InventoryGridUI* grid = inventoryDisplay.get()) grid->ShowInventory(name);
}

// Waiting a frame lets the command that asked for the refresh finish all its changes before
// listeners of inventoryContentChanged react.
Engine::Routine InventoryCommandsUI::RefreshNextFrame() {
    co_await Engine::NextFrame();
    GameStaticEvents::InvokeGameEvent(Settings::inventoryContentChanged);
}

void InventoryCommandsUI::Refresh() { Engine::Routines::Start(*this, RefreshNextFrame(), kUnscaled); }

// Moves a carriable stack from the main inventory to the bag. A full bag is told to the player in
// a message window, while a wrong source or an item that can't be carried is only logged.
void InventoryCommandsUI::MoveSelectedToBag() {
    Items::InventoryItem* item = Selected();
    Items::InventoriesManager* inventories = Manager();
    if (!item || !inventories) return;
    if (_inventorySelected != Settings::mainInventory) {
        Engine::Log::Error("Can't move item to bag from {} inventory", _inventorySelected);
        return;
    }
    if (inventories->BagInventory().IsFull()) {
        GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage, Ui("BagIsFull"));
        return;
    }
    const auto* unit = dynamic_cast<const Items::InventoryUnit*>(item);
    if (!unit || !unit->CanBeCarried()) {
        Engine::Log::Error("{} is not carriable!", item->itemName);
        return;
    }
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Move);
    // The full-bag check above makes sure there is a free slot to move to.
    inventories->MainInventory().MoveToFirstFree(_itemSelectedIndex, inventories->BagInventory());
    Refresh();
}

// The counterpart of MoveSelectedToBag for the gear inventory. Any other source is ignored without
// a log entry, and gear is not asked whether it can be carried.
void InventoryCommandsUI::MoveGearToBag() {
    Items::InventoryItem* item = Selected();
    Items::InventoriesManager* inventories = Manager();
    if (!item || !inventories || _inventorySelected != Settings::gearInventory) return;
    if (!item->IsGear()) {
        Engine::Log::Error("Can't move item to bag from {} inventory", _inventorySelected);
        return;
    }
    if (inventories->BagInventory().IsFull()) {
        GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage, Ui("BagIsFull"));
        return;
    }
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Move);
    inventories->GearInventory().MoveToFirstFree(_itemSelectedIndex, inventories->BagInventory());
    Refresh();
}

// Takes from the bag only; the place in the warehouse is left to MoveToWarehouse.
void InventoryCommandsUI::MoveSelectedToMain() {
    Items::InventoriesManager* inventories = Manager();
    if (!Selected() || !inventories) return;
    if (_inventorySelected != Settings::bagInventory) {
        Engine::Log::Error("Can't move item to main from {} inventory", _inventorySelected);
        return;
    }
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Move);
    inventories->MoveToWarehouse(inventories->BagInventory(), _itemSelectedIndex);
    Refresh();
}

// Only asks the question. The item stays in its slot and stays selected, so that MoveSelectedToBin
// can find it once the player agrees. Gear has a request type of its own, and the scene can
// therefore give it a separate window.
void InventoryCommandsUI::RaiseDeleteRequest() {
    const Items::InventoryItem* item = Selected();
    if (!item) return;
    const bool gear = item->IsGear();
    GameStaticEvents::InvokeRequestMessageEvent(gear ? Meta::RequestType::DeleteGearRequest : Meta::RequestType::DeleteItemRequest,
                                                Ui("Delete") + "\n" + NameWithGrade(*item) + "?");
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
}

// Destroys the selected stack along with the records kept under its instance id, then tells the
// player. It looks the selection up anew, as time has passed since the request was raised.
void InventoryCommandsUI::MoveSelectedToBin() {
    Items::InventoryItem* item = Selected();
    Items::InventoriesManager* inventories = Manager();
    // The cast of a null item gives null, so the test below covers a missing selection too.
    const auto* unit = dynamic_cast<const Items::InventoryUnit*>(item);
    if (!unit || !inventories) return;
    // Everything needed later is copied now, because clearing the slot may release the last owner
    // of the item and leave unit dangling.
    const std::string name = NameWithGrade(*unit);
    const std::string instance = unit->InstanceID;
    const bool binder = dynamic_cast<const Items::SoulBinder*>(unit) != nullptr;
    const bool gear = unit->IsGear();
    Items::Inventory* inventory = inventories->Find(_inventorySelected);
    // Only the bag, main and gear inventories may lose items this way; a selection in the
    // equipment, for example, ends in the error event.
    const bool bin = _inventorySelected == Settings::bagInventory || _inventorySelected == Settings::mainInventory ||
                     _inventorySelected == Settings::gearInventory;
    if (!bin || !inventory) {
        Engine::Log::Error("Can't move item to bin from {} inventory", _inventorySelected);
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Drop);
    inventory->ClearSlot(_itemSelectedIndex);
    // Soul binders and gear have data outside the slot, keyed by instance id, which would stay
    // behind if only the slot were cleared.
    if (binder && !instance.empty()) inventories->soulBinders.erase(instance);
    if (gear)
        if (Gear::GearingManager* manager = Gear::GearingManager::TryInstance()) manager->RemoveGear(instance);
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage, name + "\n" + Ui("Destroyed") + "!");
    ClearSelection();
    Refresh();
}

void InventoryCommandsUI::SortMainInventory() {
    if (Items::InventoriesManager* inventories = Manager()) Items::SortWarehouse(inventories->MainInventory());
}

void InventoryCommandsUI::SortGearInventory() {
    if (Items::InventoriesManager* inventories = Manager()) Items::SortGearStorage(inventories->GearInventory());
}

// The first name in the shown grid decides which sort runs; a grid that shows any other inventory
// is left as it is.
void InventoryCommandsUI::SortShown() {
    const InventoryGridUI* grid = inventoryDisplay.get();
    if (!grid || grid->inventoryNames.empty()) return;
    if (grid->inventoryNames.front() == Settings::gearInventory)
        SortGearInventory();
    else if (grid->inventoryNames.front() == Settings::mainInventory)
        SortMainInventory();
}

void InventoryCommandsUI::RecoverItemsFromFallback() {
    Items::InventoriesManager* inventories = Manager();
    if (!inventories) return;
    inventories->RecoverItemsFromFallbackInventory();
    // Asked again after the recovery, so the button stays while anything is left in the fallback
    // inventory.
    if (Engine::Object* recover = recoverFromFallbackButton.get()) recover->SetActive(inventories->FallbackInventoryNotEmpty());
}

// Moves nothing yet: it arms ordering_, and the next pick reaches HandleSelected as the target
// slot.
void InventoryCommandsUI::OrderSelected() {
    if (!Selected()) return;
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Move);
    ordering_ = true;
    Refresh();
}

void InventoryCommandsUI::EquipSelected() {
    Items::InventoriesManager* inventories = Manager();
    Items::Inventory* inventory = inventories ? inventories->Find(_inventorySelected) : nullptr;
    if (!Selected() || !inventory) return;
    // On failure the selection is kept, so the player can go on to another command with the same
    // item.
    if (!Items::EquipFromSlot(*inventory, _itemSelectedIndex)) {
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Equip);
    ClearSelection();
    Refresh();
}

void InventoryCommandsUI::UnEquipSelected() {
    Items::InventoriesManager* inventories = Manager();
    Items::Inventory* inventory = inventories ? inventories->Find(_inventorySelected) : nullptr;
    if (!Selected() || !inventory) return;
    // Read before unequipping, which may itself change the bag: if the gear took the last free
    // slot, a later check would report a full bag although there had been room.
    const bool bagFull = inventories->BagInventory().IsFull();
    // Takes the inventory alone, not the slot index; the selection serves to tell which one is
    // meant.
    const Items::UnequipResult result = Items::Unequip(*inventory);
    if (result == Items::UnequipResult::Nothing) {
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Unequip);
    if (bagFull) GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage, Ui("BagFull_MoveToWh"));
    ClearSelection();
    Refresh();
}

}  // namespace Duskreach::UI
