#pragma once
// The crafter's screen built in code: the entry buttons (workbench, close), then the workbench:
// category tabs, the rarity filter and the ledger pages on the left, the recipe panel on the
// right. Every button works with the pointer, the keyboard and the gamepad; Escape (the east
// button) steps back from the workbench, then closes the screen.
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Crafting {

class CrafterLedgerUI;
class CraftDetails;

// The screen under parent, closed. The scene binds its craft window's confirm button to
// CraftDetails::CraftItem and the no-fee button to CraftDetails::CraftItemWithNoFees.
CrafterLedgerUI& BuildCrafterScreen(Engine::Object& parent);
CraftDetails* FindCraftDetails(CrafterLedgerUI& screen);

}  // namespace Duskreach::Crafting
