#pragma once
// A page of inventory slots drawn as buttons: the filled slots of one inventory (in slot order,
// a page at a time), or every slot of a list of one-slot inventories (the equipment column, each
// button captioned with its slot's name). Pressing a button selects its stack through
// InventoryEvents::OnSelected; the page follows every content change while it is enabled.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <optional>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class Button;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::UI {

struct InventorySlotRef {
    std::string inventory;
    int index = -1;
};

class InventoryGridUI : public Engine::Component {
public:
    std::vector<std::string> inventoryNames;
    // One per inventory name, put before the item's name; none for a plain grid.
    std::vector<std::string> captions;
    // Every slot has a button (the equipment column), not only the filled ones.
    bool listEmptySlots = false;
    std::vector<Engine::Handle<Engine::Button>> buttons;
    Engine::Handle<Engine::Text> pageText;

    // Shows another inventory from its first page.
    void ShowInventory(const std::string& name);
    void NextPage();
    void PreviousPage();
    void Refresh();
    int page() const { return page_; }
    int pageCount() const;
    // The slot under the keyboard focus or the pointer; none when neither is on this grid.
    std::optional<InventorySlotRef> Pointed() const;
    // Raises the select event for the slot of that button.
    void Select(std::size_t button) const;
    // The text a slot's button shows.
    static std::string SlotLabel(const std::string& caption, const std::string& inventory, int index);

protected:
    void OnEnable() override;

private:
    std::vector<InventorySlotRef> Slots() const;

    std::vector<InventorySlotRef> shown_;
    int page_ = 0;
};

}  // namespace Duskreach::UI
