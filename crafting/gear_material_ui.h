#pragma once
// One slot of the gear material window: in the grid it holds an owned piece the player may put
// in the furnace; as a requirement slot it stands for one gear the recipe consumes, "0/1" under
// a shade until a piece is chosen for it, then "1/1". Pieces are held by instance id, so a piece
// sold or crafted away meanwhile is simply not found.
#include "engine/canvas/text.h"
#include "engine/core/handle.h"
#include "ui/item_slot_ui.h"

#include <string>

namespace Duskreach::Gear {
class GearInstance;
}

namespace Duskreach::Crafting {

class GearMaterialUI : public UI::ItemSlotUI {
public:
    Engine::Handle<Engine::Image> overlay;
    Engine::Handle<Engine::Text> gearMaterialName;
    Engine::Handle<Engine::Text> requiredText;

    // A grid slot showing a piece; index < 0 keeps the slot's own.
    void Display(const Gear::GearInstance& instance, int index);
    // A requirement slot for gear (none hides the slot), empty.
    void DisplayRequirements(const Items::EquipableGear* gear, int index);
    void GearUnselected();
    void GearSelected(const Gear::GearInstance& instance, int index);
    // Hides the look; with all, also forgets the piece and the index.
    void Clear(bool all);
    // Raises the piece with this slot's index as the selection.
    void OnClick();

    int GetIndex() const { return _index; }
    bool MatchingGearId(const std::string& id) const { return !_gearId.empty() && _gearId == id; }
    bool MatchingInstance(const std::string& instanceId) const { return !instanceId.empty() && _instanceId == instanceId; }
    const std::string& instanceId() const { return _instanceId; }

private:
    void ShowGear(const Items::EquipableGear& gear);
    std::string _instanceId;
    std::string _gearId;
    int _index = -1;
};

}  // namespace Duskreach::Crafting
