#pragma once
// Opens the floor overview map, from which the player travels to a cleared room.
#include "items/inventory_unit.h"

namespace Duskreach::Items {

class RoomFastTravelItem : public InventoryUnit {
public:
    // False, and nothing opens, while the run shows a message.
    bool Use() override;
    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<RoomFastTravelItem>(*this); }
    const char* TypeName() const override { return "RoomFastTravelItem"; }
};

}  // namespace Duskreach::Items
