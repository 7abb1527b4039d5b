#pragma once
// The crafter's screen built in code: the entry buttons (workbench, close), then the workbench:
// category tabs, the rarity filter and the ledger pages on the left, the recipe panel on the
// right. Every button works with the pointer, the keyboard and the gamepad; Escape (the east
// button) steps back from the workbench, then closes the screen.
#include <functional>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::UI {
class ItemSlotUI;
}

namespace Duskreach::Crafting {

class CrafterLedgerUI;
class CraftDetails;

// The screen under parent, closed. The scene binds its craft window's confirm button to
// CraftDetails::CraftItem and the no-fee button to CraftDetails::CraftItemWithNoFees.
CrafterLedgerUI& BuildCrafterScreen(Engine::Object& parent);
// The same screen for gear: the gear slot pages, a craft button that leads to the gear material
// window when a recipe consumes gear pieces, and a craft tree button. make adds the screen's
// component to the object it is given.
CrafterLedgerUI& BuildGearLedgerScreen(Engine::Object& parent, const std::function<CrafterLedgerUI&(Engine::Object&)>& make);
CraftDetails* FindCraftDetails(CrafterLedgerUI& screen);
// An item slot's icon in its rarity frame, size wide, on the left of a row.
void SlotLook(UI::ItemSlotUI& slot, Engine::Object& on, float size);

}  // namespace Duskreach::Crafting
