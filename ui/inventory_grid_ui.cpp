/*
 * Flattens the named inventories into one list of slots, cuts it into pages as long as the button
 * list and writes the current page onto the buttons. Slots() rebuilds the list from the
 * inventories manager on each use; Refresh() draws from it and records in shown_ what it drew.
 * Select() and Pointed() answer from shown_, so a press acts on the slot that was on the button. A
 * change of inventory or page, or a content event for a listed name, ends in Refresh().
 */
#include "ui/inventory_grid_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/text/localization.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/inventory_unit.h"
#include "ui/inventory_slot_ui.h"

#include <algorithm>

#include <fmt/format.h>

namespace Duskreach::UI {

// The refresh up front picks up what changed while the grid was disabled; after it, only events
// that name a listed inventory cost a redraw.
void InventoryGridUI::OnEnable() {
    Refresh();
    Keep(Items::InventoryEvents::OnContentChanged.Subscribe([this](const std::string& name) {
        if (std::find(inventoryNames.begin(), inventoryNames.end(), name) != inventoryNames.end()) Refresh();
    }));
}

void InventoryGridUI::ShowInventory(const std::string& name) {
    inventoryNames = {name};
    page_ = 0;
    Refresh();
}

// Order is that of inventoryNames, then slot index. With two one-slot inventories and the first
// empty, listEmptySlots gives two entries and keeps button 1 on the second name; without it the
// second moves up to button 0. An inventory that is not found adds no entry in either mode.
std::vector<InventorySlotRef> InventoryGridUI::Slots() const {
    std::vector<InventorySlotRef> slots;
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    if (!inventories) return slots;
    for (const std::string& name : inventoryNames) {
        const Items::Inventory* inventory = inventories->Find(name);
        if (!inventory) continue;
        for (int i = 0; i < inventory->slotCount(); ++i)
            if (listEmptySlots || inventory->Peek(i)) slots.push_back({name, i});
    }
    return slots;
}

int InventoryGridUI::pageCount() const {
    const std::size_t perPage = std::max<std::size_t>(buttons.size(), 1);
    // Rounds up: with 28 buttons, 28 slots give 55 / 28 = 1 page and 29 give 56 / 28 = 2. No slots
    // give 0, raised to 1.
    return std::max(1, static_cast<int>((Slots().size() + perPage - 1) / perPage));
}

void InventoryGridUI::NextPage() {
    if (page_ + 1 < pageCount()) ++page_;
    Refresh();
}

void InventoryGridUI::PreviousPage() {
    if (page_ > 0) --page_;
    Refresh();
}

std::string InventoryGridUI::SlotLabel(const std::string& caption, const std::string& inventory, int index) {
    std::string name = "-";
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    const Items::Inventory* holder = inventories ? inventories->Find(inventory) : nullptr;
    if (const Items::InventoryItem* stack = holder ? holder->Peek(index) : nullptr) {
        const auto* unit = dynamic_cast<const Items::InventoryUnit*>(stack);
        name = unit ? unit->DisplayName() : stack->itemName;
        if (stack->Quantity > 1) name += fmt::format(" x{}", stack->Quantity);
    }
    return caption.empty() ? name : caption + ": " + name;
}

void InventoryGridUI::Refresh() {
    const std::vector<InventorySlotRef> slots = Slots();
    const int pages = std::max(1, static_cast<int>((slots.size() + std::max<std::size_t>(buttons.size(), 1) - 1) /
                                                   std::max<std::size_t>(buttons.size(), 1)));
    // The list may have shrunk since the last draw: going from 29 slots to 28 with 28 buttons
    // leaves one page and pulls page_ from 1 back to 0.
    page_ = std::clamp(page_, 0, pages - 1);
    shown_.clear();
    const std::size_t first = static_cast<std::size_t>(page_) * buttons.size();
    for (std::size_t b = 0; b < buttons.size(); ++b) {
        Engine::Button* button = buttons[b].get();
        if (!button) continue;
        const bool used = first + b < slots.size();
        button->object().SetActive(used);
        if (!used) continue;
        const InventorySlotRef& slot = slots[first + b];
        shown_.push_back(slot);
        std::string caption;
        for (std::size_t n = 0; n < inventoryNames.size() && n < captions.size(); ++n)
            if (inventoryNames[n] == slot.inventory) caption = captions[n];
        if (auto* label = button->object().GetComponentInChildren<Engine::Text>(true))
            label->SetText(SlotLabel(caption, slot.inventory, slot.index));
        if (InventorySlotUI* look = button->object().GetComponent<InventorySlotUI>()) {
            // The look gets a lookup by name and index, not the stack's pointer, so it still finds
            // the right item after the stack was moved or destroyed.
            look->slotItem = [slot]() -> const Items::InventoryItem* {
                Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
                const Items::Inventory* holder = inventories ? inventories->Find(slot.inventory) : nullptr;
                return holder ? holder->Peek(slot.index) : nullptr;
            };
            // Turning a page raises no content event, so the look has to be told here.
            look->OnSlotChanged(nullptr);
        }
    }
    if (Engine::Text* text = pageText.get())
        text->SetText(slots.empty() ? Engine::Localization::GetString("UI_Strings", "InventoryEmpty")
                                    : fmt::format("{} / {}", page_ + 1, pages));
}

// Buttons are tried in order, so with the focus on button 5 and the pointer on button 2 the answer
// is button 2's slot.
std::optional<InventorySlotRef> InventoryGridUI::Pointed() const {
    for (std::size_t b = 0; b < buttons.size() && b < shown_.size(); ++b)
        if (const Engine::Button* button = buttons[b].get();
            button && button->object().activeInHierarchy() && (button->isFocused() || button->isHovered()))
            return shown_[b];
    return std::nullopt;
}

void InventoryGridUI::Select(std::size_t button) const {
    if (button >= shown_.size()) return;
    const InventorySlotRef& slot = shown_[button];
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    Items::Inventory* inventory = inventories ? inventories->Find(slot.inventory) : nullptr;
    if (!inventory) return;
    Items::InventoryItem* stack = inventory->At(slot.index).get();
    // An empty slot raises the event too, with an empty handle but its real inventory and index.
    Items::InventoryEvents::OnSelected.Invoke(stack ? Engine::Handle<Items::InventoryItem>(stack) : Engine::Handle<Items::InventoryItem>(),
                                              slot.inventory, slot.index);
}

}  // namespace Duskreach::UI
