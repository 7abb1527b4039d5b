#pragma once
// The commands of the run's bag window on the selected stack: equip a gear piece from the bag
// (the worn one takes its place), unequip a worn piece into the bag (gear storage when the bag is
// full), send a stack to the warehouse, destroy one after asking. A command that acted forgets
// the selection's inventory, so a second press without a new selection does nothing.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace Duskreach::Engine {
class CanvasGroup;
}
namespace Duskreach::Items {
class InventoryItem;
}

namespace Duskreach::UI {

class BagCommandsUI : public Engine::Component {
public:
    Engine::Handle<Engine::CanvasGroup> gearCanvasCommands;
    Engine::Handle<Engine::CanvasGroup> inventoryCommands;

    Engine::Handle<Items::InventoryItem> _selected;
    int _itemSelectedIndex = -1;
    std::string _inventorySelected;

    void Equip();
    void Unequip();
    void MoveToWarehouse();
    void RaiseDeleteRequest();
    // The destroy window's confirm.
    void DestroyItem();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void HandleSelected(Engine::Handle<Items::InventoryItem> item, const std::string& inventory, int index);
    Items::InventoryItem* Selected() const;
    void ShowGroups();
};

}  // namespace Duskreach::UI
