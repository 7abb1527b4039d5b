#pragma once
// The inventories' own events: a content change (any add, removal, move or reset) and a restore
// from the saved form, by inventory name; a selected stack with its inventory and slot.
#include "engine/core/event.h"
#include "engine/core/handle.h"

#include <string>

namespace Duskreach::Items {

class InventoryItem;

struct InventoryEvents {
    static inline Engine::Event<const std::string&> OnContentChanged;
    static inline Engine::Event<const std::string&> OnLoaded;
    static inline Engine::Event<Engine::Handle<InventoryItem>, const std::string&, int> OnSelected;
};

}  // namespace Duskreach::Items
