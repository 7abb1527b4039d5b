#pragma once
// The inventories' own events: a content change (any add, removal, move or reset) and a restore
// from the saved form, by inventory name; a selected stack with its inventory and slot; the
// interface's happenings with an inventory (move, use, equip, drop, a refused command, an
// inventory window opening or closing), which the interface voices.
#include "engine/core/event.h"
#include "engine/core/handle.h"

#include <string>

namespace Duskreach::Items {

class InventoryItem;

struct InventoryEvents {
    static inline Engine::Event<const std::string&> OnContentChanged;
    static inline Engine::Event<const std::string&> OnLoaded;
    static inline Engine::Event<Engine::Handle<InventoryItem>, const std::string&, int> OnSelected;
    static inline Engine::Event<const std::string&> OnMoved;
    static inline Engine::Event<Engine::Handle<InventoryItem>> OnItemUsed;
    static inline Engine::Event<const std::string&> OnItemEquipped;
    static inline Engine::Event<const std::string&> OnDropped;
    static inline Engine::Event<const std::string&> OnError;
    static inline Engine::Event<const std::string&> OnOpened;
    static inline Engine::Event<const std::string&> OnClosed;
};

}  // namespace Duskreach::Items
